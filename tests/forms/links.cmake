# Key clicks and window activation of the form tests.
find_package(Qt6 REQUIRED COMPONENTS Test)
set(TEST_LINKS Qt6::Test)
