#pragma once
#include <filesystem>
#include <string>
#include <vector>

// The prefab names of the stage table's rows, in table order (row i is stage
// number i + 1), read from the packed table under the content root.
// Throws std::runtime_error when the table cannot be read.
std::vector<std::string> StagePrefabNames(const std::filesystem::path& contentRoot);

// The same for the skin table ("Skins/<prefabName>" are the vehicle templates).
std::vector<std::string> SkinPrefabNames(const std::filesystem::path& contentRoot);

// The stage's recorded solution: "Solutions/<prefabName>.txt" under the
// content root; empty when there is none.
std::string ReadSolution(const std::filesystem::path& contentRoot, const std::string& prefabName);

// The same script without its strokes: only its taps and its "quit" line
// stay, so the attempt starts and runs for the same time with no stroke.
std::string WithoutStrokes(const std::string& script);

// PATHPAW_CONTENT_DIR when set, else "content" beside the working directory.
std::filesystem::path DefaultContentRoot();
