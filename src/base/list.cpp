/*
 * Keeps the nodes linked both ways, with head, tail and count in step. Insertions go through Link
 * and single removals through RemoveAt, so the handling of the list's ends lives in those two.
 */
#include "base/list.h"

// A null neighbour makes the new node that end, so m_head or m_tail is written in place of the
// neighbour's link; in an empty list both are.
CListNode* CList::Link(CListNode* prev, CListNode* next, void* data) {
  auto* node = new CListNode{next, prev, data};
  (prev ? prev->next : m_head) = node;
  (next ? next->prev : m_tail) = node;
  ++m_count;
  return node;
}

CListNode* CList::AddHead(void* data) { return Link(nullptr, m_head, data); }

CListNode* CList::AddTail(void* data) { return Link(m_tail, nullptr, data); }

CListNode* CList::InsertBefore(CListNode* node, void* data) {
  return node ? Link(node->prev, node, data) : AddTail(data);
}

int CList::RemoveAt(CListNode* node) {
  if (!node) return m_count;
  if (node->prev)
    node->prev->next = node->next;
  else
    m_head = node->next;
  if (node->next)
    node->next->prev = node->prev;
  else
    m_tail = node->prev;
  delete node;
  return --m_count;
}

void* CList::RemoveTail() {
  if (!m_tail) return nullptr;
  void* data = m_tail->data;
  RemoveAt(m_tail);
  return data;
}

void CList::RemoveAll() {
  CListNode* node = m_head;
  while (node) {
    // Read before the delete, since the node's links go with it.
    CListNode* next = node->next;
    delete node;
    node = next;
  }
  m_head = m_tail = nullptr;
  m_count = 0;
}

CListNode* CList::Find(const void* data, CListNode* start) const {
  for (CListNode* node = start ? start : m_head; node; node = node->next)
    if (node->data == data) return node;
  return nullptr;
}

CListNode* CList::FindByKey(const void* key) const {
  // A list made without a compare function finds nothing by key.
  if (!m_compare) return nullptr;
  for (CListNode* node = m_head; node; node = node->next)
    if (m_compare(key, node->data) == 0) return node;
  return nullptr;
}
