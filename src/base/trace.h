// DebugTrace: one formatted line, "Message:" and the text, to the debugger
// output. The text is cut at 245 characters.
#pragma once

void DebugTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
