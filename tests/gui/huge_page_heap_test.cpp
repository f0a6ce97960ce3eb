#include "app/huge_page_heap.h"

#include <sys/wait.h>
#include <unistd.h>

#include <QFile>
#include <QtTest>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/qt_test_main.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVIK_HEAP_REPLACED
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ZORVIK_HEAP_REPLACED
#endif

using namespace zorvik;

namespace {

// The flags of the mapping that holds `address`, from /proc/self/smaps;
// empty where no mapping holds it.
std::string flagsOfMappingHolding(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::FILE* smaps = std::fopen("/proc/self/smaps", "r");
    if (!smaps) return {};
    char line[512];
    bool inside = false;
    std::string flags;
    while (std::fgets(line, sizeof line, smaps)) {
        unsigned long start = 0, end = 0;
        if (std::sscanf(line, "%lx-%lx ", &start, &end) == 2) {
            inside = start <= at && at < end;
        } else if (inside && std::strncmp(line, "VmFlags:", 8) == 0) {
            flags = line + 8;
            break;
        }
    }
    std::fclose(smaps);
    return flags;
}

// Run in a child: 0 where every whole huge page of a block the size of a
// full-HD back store, taken after the set-up, lies in memory advised for huge
// pages. (Its first part may share a huge page with the heap before it.)
int checkInChild() {
    if (!prepareHugePageHeap()) return 1;
    constexpr std::uintptr_t kHuge = std::uintptr_t{2} << 20;
    const std::size_t size = std::size_t{1920} * 1080 * 4;
    void* block = std::malloc(size);
    if (!block) return 2;
    const auto first = reinterpret_cast<std::uintptr_t>(block);
    int result = 0;
    for (std::uintptr_t page = (first + kHuge - 1) & ~(kHuge - 1); page + kHuge <= first + size;
         page += kHuge) {
        const std::string flags = flagsOfMappingHolding(reinterpret_cast<const void*>(page));
        if (flags.find(" hg") == std::string::npos) result = flags.empty() ? 3 : 4;
    }
    std::free(block);
    return result;
}

}  // namespace

class HugePageHeapTest : public QObject {
    Q_OBJECT
private slots:
    // In a process of its own, so that the tuning stays out of the other
    // tests' heap. Without the set-up such a block gets a mapping of its own,
    // which nothing advised.
    void theBackStoresBlockLiesInAdvisedMemory() {
#ifdef ZORVIK_HEAP_REPLACED
        QSKIP("the sanitizer's allocator replaces the heap");
#endif
        QFile mode(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled"));
        if (!mode.open(QIODevice::ReadOnly) || mode.readAll().contains("[never]"))
            QSKIP("this system has no transparent huge pages");
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) ::_exit(checkInChild());
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

ZORVIK_QTEST_MAIN(HugePageHeapTest)
#include "huge_page_heap_test.moc"
