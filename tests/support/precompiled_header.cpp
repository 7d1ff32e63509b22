// The object that the tests' precompiled header is built with (kv_test_pch in
// tests/CMakeLists.txt); the test executables reuse the header, not this file.
