// The translation unit of norvik_test_headers (tests/CMakeLists.txt), the
// target that precompiles the headers every test reads. It has no code.
