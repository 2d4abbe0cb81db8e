// World-record texts: values "Rec1" to "Rec10" in the hall-of-fame key, set
// up outside the game and only read here; the events show them.
#pragma once

// The world record of the event as display text, in a buffer that the next
// call overwrites.
const char* GetRecordText(int event);
