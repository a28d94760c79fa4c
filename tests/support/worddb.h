#pragma once
#include "jetwrite.h"

#include <string>

// Word databases for the tests, written with the same writer that makes the shipped one.
namespace worddb {

jetwrite::Table ordTable(int rows);                        // "中文<i>" / "word<i> [wɜːd] n."
jetwrite::Table synTable(int rows, const char* rem = "z");
jetwrite::Table antTable(int rows, const char* rem = "z");

// A database with the three tables of the given sizes.
jetwrite::Database standard(int ordRows = 10, int synRows = 10, int antRows = 10);

// Writes it; fails the current test when the writer refuses.
void write(const jetwrite::Database& db, const std::string& path);

} // namespace worddb
