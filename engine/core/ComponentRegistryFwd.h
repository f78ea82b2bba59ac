#pragma once
struct TypeInfo;
// Defined with ComponentRegistry; lets GameObject.h stay light.
template <class T>
const TypeInfo* ComponentRegistry_Of();
