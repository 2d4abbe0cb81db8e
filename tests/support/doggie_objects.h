// The Zodi Vivida Ruru object table without a screen: a test puts objects in
// a fresh world's table (seat 0's jumper at its entry is the current one) and
// ticks them. Nothing is drawn and no sound plays.
// Header-only.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "events/athletics/doggie/doggiecourse.h"
#include "events/athletics/doggie/doggiejumper.h"
#include "events/athletics/doggie/doggiestate.h"
#include "events/athletics/doggie/doggietables.h"
#include "input/controls.h"

namespace testsupport {

class DoggieObjectsTest : public ::testing::Test {
 public:
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }

  // A fresh world whose current seat is 0, and no input held.
  void Reset() {
    world = std::make_unique<DoggieWorld>();
    world->seat = 0;
    for (InputRecord& in : gInputs) in.Clear();
  }

  // A jumper of a seat in its entry, standing at the start of a turn.
  CDoggieJumper& Jumper(int row, int mode, int seat = 0) {
    const int entry = kEntryFirstJumper + seat;
    auto& owned = world->objects[static_cast<std::size_t>(entry)];
    owned = std::make_unique<CDoggieJumper>(200, 200, entry);
    CDoggieJumper* j = owned.get();
    j->row = row;
    j->mode = mode;
    j->state = kJumperStand;
    j->frame = j->Animation(kJumperStand).first;
    return *j;
  }

  template <class T>
  T& Put(int entry, int x, int y) {
    auto owned = std::make_unique<T>(x, y, entry);
    T& o = *owned;
    o.state = kObjectActive;
    world->objects[static_cast<std::size_t>(entry)] = std::move(owned);
    return o;
  }

  void Update(CDoggieJumper& o, int ticks = 1) {
    for (int i = 0; i < ticks; ++i) o.Update(*world);
  }

  // The person of seat 0 holds (or lets go of) its action buttons, in the
  // form the screen hands the records to the jumpers.
  static void Hold(bool action1, bool action2) {
    gInputs[0][kInputAction1] = action1 ? 1 : 0;
    gInputs[0][kInputAction2] = action2 ? 1 : 0;
  }

  std::unique_ptr<DoggieWorld> world;
};

}  // namespace testsupport
