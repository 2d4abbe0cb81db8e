// CList: a doubly linked list of untyped pointers. It owns its nodes, never
// the data they point at. Users walk it directly through the public links.
#pragma once

struct CListNode {
  CListNode* next;
  CListNode* prev;
  void* data;
};

// 0 when data matches key.
using CListCompare = int (*)(const void* key, const void* data);

class CList {
 public:
  CList() = default;
  explicit CList(CListCompare compare) : m_compare(compare) {}
  ~CList() { RemoveAll(); }
  CList(const CList&) = delete;
  CList& operator=(const CList&) = delete;

  CListNode* AddHead(void* data);
  CListNode* AddTail(void* data);
  // Before node; a null node appends at the tail.
  CListNode* InsertBefore(CListNode* node, void* data);
  // The node must be on this list; returns the new count.
  int RemoveAt(CListNode* node);
  // The last node's data, or null when the list is empty.
  void* RemoveTail();
  void RemoveAll();
  // From start itself onward (null: the head).
  CListNode* Find(const void* data, CListNode* start = nullptr) const;
  CListNode* FindByKey(const void* key) const;

  CListNode* m_head = nullptr;
  CListNode* m_tail = nullptr;
  int m_count = 0;
  CListCompare m_compare = nullptr;

 private:
  // A new node between prev and next, which are neighbours (null: an end).
  CListNode* Link(CListNode* prev, CListNode* next, void* data);
};
