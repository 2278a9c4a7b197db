// The file of the targets that make the test programs' precompiled headers (tests/CMakeLists.txt);
// it compiles to nothing.
