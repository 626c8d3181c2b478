// The charts' append-only store, small and past the size where its blocks come from large slabs.
#include "block_memory.h"
#include "chunked_store.h"

#include <QTest>

class Chunked_store_test : public QObject {
    Q_OBJECT

private slots:
    void Values_read_back_as_stored_data();
    void Values_read_back_as_stored();
    void A_cleared_store_starts_again_empty();
};

void Chunked_store_test::Values_read_back_as_stored_data()
{
    QTest::addColumn<size_t>("count");
    QTest::newRow("part of one block") << size_t(100);
    QTest::newRow("blocks from the heap only") << size_t(3 * Chunked_store<double>::block_size + 1);
    // Three slabs' worth past the heap blocks, the last slab part-cut.
    QTest::newRow("blocks cut from slabs") << (Block_memory::large_store_bytes + 2 * Block_memory::slab_bytes + 8 * 1000) / 8;
}

// Every value where it was put, and the memory held close to what the values need.
void Chunked_store_test::Values_read_back_as_stored()
{
    QFETCH(size_t, count);
    Chunked_store<double> store;
    for (size_t i = 0; i < count; ++i) store.push_back(static_cast<double>(i) * 0.5);
    QCOMPARE(store.size(), count);
    size_t misplaced = 0;
    for (size_t i = 0; i < count; ++i) misplaced += store[i] != static_cast<double>(i) * 0.5;
    QCOMPARE(misplaced, size_t(0));
    QCOMPARE(store.back(), static_cast<double>(count - 1) * 0.5);

    const size_t needed = count * sizeof(double);
    const size_t block_bytes = Chunked_store<double>::block_size * sizeof(double);
    QVERIFY(store.Bytes() >= needed);
    if (needed > Block_memory::large_store_bytes) {
        // At most one part-cut slab and one part-filled block beyond the values.
        QVERIFY(store.Bytes() <= needed + Block_memory::slab_bytes + block_bytes + 4096);
        QVERIFY(store.Bytes() <= needed + needed / 4 + block_bytes + 4096);
    } else {
        QVERIFY(store.Bytes() <= needed + block_bytes + 4096);
    }
}

// Cleared, a store fills the memory it kept, holds no more for a run as
// long, and gives back what a shorter run leaves untaken.
void Chunked_store_test::A_cleared_store_starts_again_empty()
{
    Chunked_store<double> store;
    const size_t count = Block_memory::large_store_bytes / 8 + Chunked_store<double>::block_size * 70;
    for (size_t i = 0; i < count; ++i) store.push_back(1);
    const size_t held = store.Bytes();
    store.clear();
    QVERIFY(store.empty());
    QCOMPARE(store.Bytes(), held);
    for (size_t i = 0; i < count; ++i) store.push_back(static_cast<double>(i));
    QCOMPARE(store.Bytes(), held);
    size_t misplaced = 0;
    for (size_t i = 0; i < count; ++i) misplaced += store[i] != static_cast<double>(i);
    QCOMPARE(misplaced, size_t(0));

    store.clear();
    for (int i = 0; i < 3; ++i) store.push_back(i);
    store.Release_spare();
    QCOMPARE(store.size(), size_t(3));
    QCOMPARE(store[2], 2.0);
    QVERIFY(store.Bytes() < 2 * Chunked_store<double>::block_size * sizeof(double));
    store.clear();
    store.Release_spare();
    QCOMPARE(store.Bytes(), size_t(0));
}

QTEST_APPLESS_MAIN(Chunked_store_test)
#include "chunked_store_test.moc"
