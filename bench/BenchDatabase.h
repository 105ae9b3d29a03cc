#pragma once
// The application folder every benchmark works in: a temporary copy of the empty
// database laid down by the build, filled with a large log and a payee register.

inline constexpr int kBenchLogRows = 100000;
inline constexpr int kBenchPayeeRows = 5000;

// Lays the folder down once, points KX41_HOME at it and resets the shared state.
// Log row i (1..kBenchLogRows): Index i in ten digits, bank 1 + i % 300, every tenth
// cancelled, dated day 1 + i % 28 of month 1 + i % 12 of 2024.
bool prepareBenchFolder();
