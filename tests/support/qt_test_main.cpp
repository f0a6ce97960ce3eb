// The window tests' program: every test class registers itself, and the first
// argument names the one to run; the rest are QTest's own arguments.
#include "support/qt_test_main.h"

#include <QApplication>
#include <QTest>
#include <cstdio>
#include <filesystem>
#include <map>

namespace zorvik::qtest {

namespace {

struct RegisteredTest {
    QtTestApplication application;
    QtTestFactory make;
};

std::map<std::string, RegisteredTest>& registry() {
    static std::map<std::string, RegisteredTest> tests;
    return tests;
}

std::string& runningTest() {
    static std::string name;
    return name;
}

// What QTEST_MAIN does, for the chosen class.
template <typename Application>
int runTest(const RegisteredTest& test, int argc, char** argv) {
    Application app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    const std::unique_ptr<QObject> object = test.make();
    return QTest::qExec(object.get(), argc, argv);
}

}  // namespace

bool registerQtTest(const char* sourceFile, QtTestApplication application, QtTestFactory make) {
    registry()[std::filesystem::path(sourceFile).stem().string()] = {application, make};
    return true;
}

std::vector<std::string> rerunThisTest(const std::string& testFunction) {
    return {QCoreApplication::applicationFilePath().toStdString(), runningTest(), testFunction};
}

}  // namespace zorvik::qtest

int main(int argc, char** argv) {
    using namespace zorvik::qtest;
    const auto found = argc > 1 ? registry().find(argv[1]) : registry().end();
    if (found == registry().end()) {
        std::fprintf(stderr, "usage: %s TEST [QTest arguments]\ntests:", argv[0]);
        for (const auto& [name, test] : registry()) std::fprintf(stderr, " %s", name.c_str());
        std::fprintf(stderr, "\n");
        return 2;
    }
    runningTest() = found->first;
    // The test's name is not one of QTest's arguments.
    argv[1] = argv[0];
    if (found->second.application == QtTestApplication::Guiless)
        return runTest<QCoreApplication>(found->second, argc - 1, argv + 1);
    return runTest<QApplication>(found->second, argc - 1, argv + 1);
}
