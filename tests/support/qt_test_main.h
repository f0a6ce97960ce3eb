#pragma once

#include <QObject>
#include <memory>
#include <string>
#include <vector>

namespace zorvik::qtest {

/// How a window test's application is made: with widgets, or without any
/// window system for tests of processes and servers.
enum class QtTestApplication { Widgets, Guiless };

using QtTestFactory = std::unique_ptr<QObject> (*)();

/// Records a test class under the name of its source file without folder
/// and extension ("snapshot_test"), which the window tests' program takes as
/// its first argument. Returns true, for use in a static initialiser.
bool registerQtTest(const char* sourceFile, QtTestApplication application, QtTestFactory make);

/// The command that runs one test function of the test running now in a new
/// process of this program.
std::vector<std::string> rerunThisTest(const std::string& testFunction);

}  // namespace zorvik::qtest

// In place of QTEST_MAIN / QTEST_GUILESS_MAIN: every window test is one class
// of one program, and the program's first argument chooses the class.
// Each registration has a name of its own, so several test files can be
// compiled as one.
#define ZORVIK_QTEST_JOIN2(a, b) a##b
#define ZORVIK_QTEST_JOIN(a, b) ZORVIK_QTEST_JOIN2(a, b)
#define ZORVIK_QTEST_REGISTER(TestClass, application)                                    \
    namespace {                                                                          \
    [[maybe_unused]] const bool ZORVIK_QTEST_JOIN(zorvikQtTestRegistered, __COUNTER__) = \
        zorvik::qtest::registerQtTest(__FILE__, application, [] {                        \
            return std::unique_ptr<QObject>(std::make_unique<TestClass>());              \
        });                                                                              \
    }
#define ZORVIK_QTEST_MAIN(TestClass) \
    ZORVIK_QTEST_REGISTER(TestClass, zorvik::qtest::QtTestApplication::Widgets)
#define ZORVIK_QTEST_GUILESS_MAIN(TestClass) \
    ZORVIK_QTEST_REGISTER(TestClass, zorvik::qtest::QtTestApplication::Guiless)
