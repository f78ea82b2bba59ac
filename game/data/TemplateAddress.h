#pragma once
#include <string>

// The suffix that template addresses carry. Our catalog finds a template's
// file by adding ".json" to its address itself, so addresses carry none.
inline const std::string TemplateSuffix;
