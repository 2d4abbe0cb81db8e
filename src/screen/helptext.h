// The help texts of the options overlay: plain text files of any bytes,
// read up to a bound and wrapped into lines for the help page's font.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat {
class Font;
}

// Up to 9999 bytes of the file; empty when it cannot be read.
std::string ReadHelpText(const char* path);
// Lines no wider than width where spaces allow, broken at line ends ("\r\n"
// or "\n"); a word wider than the width stands alone on its line.
std::vector<std::string> WrapHelpText(const plat::Font& font, std::string_view text, int width);
