#include <gtest/gtest.h>
// The request-handling suites are added beside this file.
TEST(RequestsLayer, Builds) { SUCCEED(); }
