#pragma once

// Heap allocations made through the global operator new (every form) since
// the program started. Only in test programs that link the counter, which
// replaces the operators.
long long AllocationCount();
