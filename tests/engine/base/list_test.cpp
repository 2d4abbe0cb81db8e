/*
 * Exercises a doubly linked list of untyped pointers through its nodes, ends and count. The
 * addresses of gData's elements serve as payload, and their int values are not read. After a
 * change, Contents walks the list both ways, so a link repaired in one direction alone is caught,
 * and it returns the order for comparison.
 */
#include "base/list.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int gData[8];

// Walks both directions and checks every link against the count.
std::vector<void*> Contents(const CList& list) {
  std::vector<void*> forward, backward;
  const CListNode* prev = nullptr;
  for (const CListNode* n = list.m_head; n; n = n->next) {
    // Each node must point back to the one just visited, and the head's prev must be null.
    EXPECT_EQ(n->prev, prev);
    forward.push_back(n->data);
    prev = n;
  }
  EXPECT_EQ(prev, list.m_tail);
  // Inserting at the front turns the backward walk into forward order, so the two vectors can be
  // compared directly.
  for (const CListNode* n = list.m_tail; n; n = n->prev) backward.insert(backward.begin(), n->data);
  EXPECT_EQ(forward, backward);
  EXPECT_EQ(static_cast<int>(forward.size()), list.m_count);
  return forward;
}

TEST(CList, InsertBeforeNullAppends) {
  CList list;
  list.InsertBefore(nullptr, &gData[0]);
  EXPECT_EQ(list.m_head, list.m_tail);
  EXPECT_EQ(Contents(list), (std::vector<void*>{&gData[0]}));
  list.AddTail(&gData[1]);
  list.InsertBefore(nullptr, &gData[2]);
  EXPECT_EQ(Contents(list), (std::vector<void*>{&gData[0], &gData[1], &gData[2]}));
  // From 0, 1, 2, putting 3 before the head gives 3, 0, 1, 2; putting 4 before the tail then gives
  // 3, 0, 1, 4, 2.
  list.InsertBefore(list.m_head, &gData[3]);
  list.InsertBefore(list.m_tail, &gData[4]);
  EXPECT_EQ(Contents(list), (std::vector<void*>{&gData[3], &gData[0], &gData[1], &gData[4], &gData[2]}));
}

TEST(CList, RemovingKeepsTheLinksConsistent) {
  CList list;
  EXPECT_EQ(list.RemoveTail(), nullptr);
  EXPECT_EQ(list.m_count, 0);

  CListNode* a = list.AddTail(&gData[0]);
  CListNode* b = list.AddTail(&gData[1]);
  CListNode* c = list.AddTail(&gData[2]);
  list.AddHead(&gData[3]);
  // RemoveAt returns the number of nodes left, whereas RemoveTail returns the removed data, or
  // null for an empty list.
  EXPECT_EQ(list.RemoveAt(b), 3);
  EXPECT_EQ(Contents(list), (std::vector<void*>{&gData[3], &gData[0], &gData[2]}));
  EXPECT_EQ(list.RemoveAt(list.m_head), 2);
  EXPECT_EQ(list.RemoveAt(c), 1);
  EXPECT_EQ(Contents(list), (std::vector<void*>{&gData[0]}));
  // Removing its neighbours on both sides leaves node a in place, now both head and tail.
  EXPECT_EQ(list.m_head, a);
  EXPECT_EQ(list.RemoveTail(), &gData[0]);
  EXPECT_EQ(list.m_head, nullptr);
  EXPECT_EQ(list.m_tail, nullptr);

  list.AddHead(&gData[5]);
  list.AddHead(&gData[6]);
  list.RemoveAll();
  EXPECT_EQ(Contents(list), std::vector<void*>{});
  EXPECT_EQ(list.m_head, nullptr);
}

TEST(CList, FindStartsAtTheGivenNodeItself) {
  CList list;
  CListNode* first = list.AddTail(&gData[0]);
  CListNode* second = list.AddTail(&gData[1]);
  CListNode* third = list.AddTail(&gData[0]);
  EXPECT_EQ(list.Find(&gData[0]), first);
  EXPECT_EQ(list.Find(&gData[0], first), first);
  // The search begins at second, so the earlier match in first is passed over and the duplicate in
  // third is found.
  EXPECT_EQ(list.Find(&gData[0], second), third);
  EXPECT_EQ(list.Find(&gData[1], third), nullptr);
  EXPECT_EQ(list.Find(&gData[7]), nullptr);
}

TEST(CList, FindByKeyNeedsACompareCallback) {
  CList plain;
  plain.AddTail(&gData[0]);
  // Without a callback the lookup finds nothing, even when the key is the very pointer stored.
  EXPECT_EQ(plain.FindByKey(&gData[0]), nullptr);

  // The callback gets the key first and the stored data second, and returns 0 for a match, as
  // strcmp does.
  CList keyed([](const void* key, const void* data) {
    return *static_cast<const int*>(data) == *static_cast<const int*>(key) ? 0 : 1;
  });
  int values[] = {10, 20, 30, 20};
  CListNode* nodes[4];
  for (int i = 0; i < 4; ++i) nodes[i] = keyed.AddTail(&values[i]);
  int key = 20;
  // 20 is stored twice; the match nearest the head wins.
  EXPECT_EQ(keyed.FindByKey(&key), nodes[1]);
  key = 40;
  EXPECT_EQ(keyed.FindByKey(&key), nullptr);
}

}  // namespace
