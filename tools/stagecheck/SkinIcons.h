#pragma once
#include <filesystem>
#include <string>
#include <vector>

// Renders every skin of the skin table as a square picture with a
// transparent background ("<outDir>/<prefabName>.png"), for the icon
// templates that UI lists show. Drawn at twice the size and filtered down,
// so edges stay smooth. With a sheet file, also all of them on one picture.
// Returns the files written; throws on failure.
std::vector<std::filesystem::path> RenderSkinIcons(const std::filesystem::path& contentRoot,
                                                   const std::filesystem::path& outDir, int size,
                                                   const std::filesystem::path& sheetFile = {});
