# Key clicks of the viewer and window tests.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(TEST_LINKS Qt6::Test)
