/*
 * Turns the bytes of a .x file into one merged mesh. ParseXFile checks the header, has Unpack
 * inflate a compressed body, then runs a Parser whose Lexer turns the text and binary forms into
 * the same tokens, so the grammar is written once. The Parser descends recursively and appends
 * each finished mesh straight to the caller's XMesh; a closing frame then transforms the vertices
 * added since it began. Bad input throws Refused, which ParseXFile catches and turns into an error
 * text and an emptied mesh.
 */
#include "platform/xfile.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace plat {

namespace {

// Bounds the recursion, and so the stack. Each frame adds two levels, so an object inside 32
// nested frames is at depth 64 and one inside 33 is refused.
constexpr int kMaxDepth = 64;
constexpr std::size_t kHeaderSize = 16;
constexpr std::uint32_t kMszipBlock = 32768;
// Far below the float limit of about 3.4e38, so the conversion from double in Float cannot
// overflow.
constexpr float kMaxCoordinate = 1e30f;
// Each remembered mesh is a full copy, so this bounds memory; beyond it a mesh still joins the
// output but is not remembered.
constexpr std::size_t kMaxNamedMeshes = 256;

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// Lowest byte first: 78 56 34 12 gives 0x12345678. The casts precede the shifts so that a top byte
// of 0x80 or more does not land in the sign of an int.
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The binary form's token codes.
enum : std::uint16_t {
  kTokenName = 1,
  kTokenString = 2,
  kTokenInteger = 3,
  kTokenGuid = 5,
  kTokenIntegerList = 6,
  kTokenFloatList = 7,
  kTokenOpenBrace = 10,
  kTokenCloseBrace = 11,
  kTokenFirstMark = 12,  // ( ) [ ] < > .
  kTokenLastMark = 18,
  kTokenComma = 19,
  kTokenSemicolon = 20,
  kTokenTemplate = 31,
  kTokenFirstKeyword = 40,
  kTokenLastKeyword = 52,
};
// Indexed by code minus kTokenFirstKeyword, so the order and the 13 entries must match codes 40 to
// 52: code 42 gives "FLOAT".
constexpr const char* kKeywords[] = {"WORD",   "DWORD", "FLOAT",  "DOUBLE",  "CHAR",    "UCHAR", "SWORD",
                                     "SDWORD", "VOID",  "STRING", "UNICODE", "CSTRING", "array"};

enum class Tok { End, Open, Close, Semi, Comma, Number, String, Ident, Guid, Other };

struct Token {
  Tok kind = Tok::End;
  std::string text;  // a name, a string, the characters of a text number
  double value = 0;  // a binary number
  bool binary = false;
};

// One stream of tokens from either form; a binary list comes out as one
// number token per value.
class Lexer {
 public:
  // Keeps only a view of the bytes, which must outlive the lexer.
  Lexer(std::span<const std::uint8_t> b, bool binary, int floatBytes)
      : m_b(b), m_binary(binary), m_floatBytes(floatBytes) {}

  // A token held by Peek already counts as read here.
  std::size_t Left() const { return m_b.size() - m_pos; }

  // At the end of the data this returns End on each further call, so a loop that skips tokens must
  // test for it.
  Token Next() {
    if (m_peeked) {
      m_peeked = false;
      return m_peek;
    }
    return Scan();
  }
  // The reference is to m_peek, which a later scan through Peek overwrites, so callers finish with
  // it before they parse on.
  const Token& Peek() {
    if (!m_peeked) {
      m_peek = Scan();
      m_peeked = true;
    }
    return m_peek;
  }

 private:
  // Gives -1 past the end, which matches no character, so the text scanner can look ahead without
  // its own bounds test.
  int At(std::size_t i) const { return i < m_b.size() ? m_b[i] : -1; }
  std::string Text(std::size_t start, std::size_t length) const {
    return std::string(reinterpret_cast<const char*>(m_b.data()) + start, length);
  }

  Token Scan() { return m_binary ? ScanBinary() : ScanText(); }

  const std::uint8_t* Take(std::size_t n) {
    if (Left() < n) throw Refused("a token cut short");
    const std::uint8_t* p = m_b.data() + m_pos;
    m_pos += n;
    return p;
  }

  Token ScanBinary() {
    for (;;) {
      // A list in progress comes first, since its values are bare data without token codes: a list
      // of 3 yields three Number tokens before the next code is read.
      if (m_listLeft > 0) {
        --m_listLeft;
        Token t{Tok::Number, {}, 0, true};
        if (!m_listFloat)
          t.value = U32(Take(4));
        else if (m_floatBytes == 4)
          t.value = std::bit_cast<float>(U32(Take(4)));
        else {
          // Two statements fix the order of the reads: the low half comes first in the data, and
          // C++ does not say which operand of | runs first.
          const std::uint64_t low = U32(Take(4));
          t.value = std::bit_cast<double>(low | (static_cast<std::uint64_t>(U32(Take(4))) << 32));
        }
        return t;
      }
      if (Left() == 0) return {};
      const std::uint16_t code = U16(Take(2));
      switch (code) {
        case kTokenName:
        case kTokenString: {
          const std::uint32_t n = U32(Take(4));
          if (n > Left()) throw Refused("a name longer than the file");
          Token t{code == kTokenName ? Tok::Ident : Tok::String, Text(m_pos, n)};
          m_pos += n;
          return t;
        }
        case kTokenInteger: return Token{Tok::Number, {}, static_cast<double>(U32(Take(4))), true};
        case kTokenGuid: Take(16); return Token{Tok::Guid, {}};
        case kTokenIntegerList:
        case kTokenFloatList: {
          const std::uint32_t n = U32(Take(4));
          const std::uint64_t size = code == kTokenFloatList ? static_cast<std::uint64_t>(m_floatBytes) : 4;
          // The product is 64 bits wide, so a huge count cannot wrap and pass: 0x40000001 values
          // of 4 bytes would come to 4 in 32 bits.
          if (n * size > Left()) throw Refused("a list longer than the file");
          m_listLeft = n;
          m_listFloat = code == kTokenFloatList;
          continue;
        }
        case kTokenOpenBrace: return Token{Tok::Open, "{"};
        case kTokenCloseBrace: return Token{Tok::Close, "}"};
        case kTokenComma: return Token{Tok::Comma, ","};
        case kTokenSemicolon: return Token{Tok::Semi, ";"};
        case kTokenTemplate: return Token{Tok::Ident, "template"};
        default:
          if (code >= kTokenFirstMark && code <= kTokenLastMark) return Token{Tok::Other, {}};
          if (code >= kTokenFirstKeyword && code <= kTokenLastKeyword)
            return Token{Tok::Ident, kKeywords[code - kTokenFirstKeyword]};
          throw Refused("an unknown token");
      }
    }
  }

  Token ScanText() {
    for (;;) {
      const int c = At(m_pos);
      if (c < 0) return {};
      if (c == '#' || (c == '/' && At(m_pos + 1) == '/')) {
        while (At(m_pos) >= 0 && At(m_pos) != '\n') ++m_pos;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++m_pos;
        continue;
      }
      break;
    }
    const int c = At(m_pos);
    const std::size_t start = m_pos;
    auto single = [&](Tok k) {
      ++m_pos;
      return Token{k, std::string(1, static_cast<char>(c))};
    };
    if (c == '{') return single(Tok::Open);
    if (c == '}') return single(Tok::Close);
    if (c == ';') return single(Tok::Semi);
    if (c == ',') return single(Tok::Comma);
    // A class id needs 37 characters after the "<"; the search covers 63. Without a ">" the "<"
    // alone becomes an Other token.
    if (c == '<') {
      // A class id, <XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX>, on one line.
      for (std::size_t i = m_pos + 1; i < m_pos + 64 && At(i) >= 0 && At(i) != '\n'; ++i) {
        if (At(i) != '>') continue;
        m_pos = i + 1;
        return Token{Tok::Guid, {}};
      }
      return single(Tok::Other);
    }
    // There are no escapes: a backslash, as in a texture's path, stands for itself.
    if (c == '"') {
      ++m_pos;
      while (At(m_pos) >= 0 && At(m_pos) != '"') {
        if (At(m_pos) == '\n') throw Refused("line break in a string");
        ++m_pos;
      }
      if (At(m_pos) < 0) throw Refused("unterminated string");
      Token t{Tok::String, Text(start + 1, m_pos - start - 1)};
      ++m_pos;
      return t;
    }
    // Collects the characters without judging them; Number converts them later. The "..." of a
    // template's "[...]" thus passes as a Number token that SkipBody drops.
    if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
      ++m_pos;
      for (int d = At(m_pos); (d >= '0' && d <= '9') || d == '.' || d == 'e' || d == 'E' ||
                              ((d == '-' || d == '+') && (At(m_pos - 1) == 'e' || At(m_pos - 1) == 'E'));
           d = At(m_pos))
        ++m_pos;
      return Token{Tok::Number, Text(start, m_pos - start)};
    }
    // A digit or hyphen may continue a name but not begin it, as the branch above takes either for
    // a number.
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      ++m_pos;
      for (int d = At(m_pos);
           (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z') || (d >= '0' && d <= '9') || d == '_' || d == '-';
           d = At(m_pos))
        ++m_pos;
      return Token{Tok::Ident, Text(start, m_pos - start)};
    }
    return single(Tok::Other);
  }

  std::span<const std::uint8_t> m_b;
  std::size_t m_pos = 0;
  bool m_binary;
  int m_floatBytes;
  std::uint32_t m_listLeft = 0;
  bool m_listFloat = false;
  Token m_peek;
  bool m_peeked = false;
};

// One mesh as its object gives it, before it joins the output.
struct Piece {
  // In the mesh's own coordinates, with indices counted from its own first vertex and material, so
  // that Merge can place a piece more than once.
  std::vector<float> positions;
  std::vector<float> uvs;
  std::vector<XFace> faces;
  std::vector<XMaterial> materials;
};

// Row vectors: a point p lands at p * m, the translation in the last row.
using Matrix = std::array<float, 16>;
constexpr Matrix kIdentity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Methods that read a body start after its "{" and consume its "}", so the caller goes on at the
// next sibling. A new one must do the same, or what follows is misread.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, bool binary, int floatBytes) : m_lex(bytes, binary, floatBytes) {}

  void File(XMesh* out) {
    m_out = out;
    while (m_lex.Peek().kind != Tok::End) Object(0);
    if (m_out->faces.empty()) throw Refused("no mesh faces");
  }

 private:
  struct NamedMesh {
    Piece piece;
    std::uint32_t materialBase = 0;  // where its materials joined the output
  };

  // Skips separators before the number, so "1.0;2.0;;,3.0" reads as three numbers and binary data
  // may leave them out. Those after the last number stay for the caller.
  double Number() {
    Token t = m_lex.Next();
    while (t.kind == Tok::Semi || t.kind == Tok::Comma) t = m_lex.Next();
    if (t.kind != Tok::Number) throw Refused("a number expected");
    double v = t.value;
    if (!t.binary) {
      const char* first = t.text.data();
      const char* last = first + t.text.size();
      // std::from_chars takes no leading plus sign. It also stops at the first character that does
      // not fit, so "1.2.3" leaves r.ptr short of last and is refused.
      if (*first == '+') ++first;
      const auto r = std::from_chars(first, last, v);
      if (r.ec != std::errc() || r.ptr != last) throw Refused("a bad number");
    }
    // Binary values skip the conversion above and may hold a NaN, which Float's range test would
    // let through because comparing it gives false.
    if (!std::isfinite(v)) throw Refused("a bad number");
    return v;
  }
  float Float() {
    const double v = Number();
    if (std::fabs(v) > kMaxCoordinate) throw Refused("a number out of range");
    return static_cast<float>(v);
  }
  // The limit itself is allowed. A double holds each 32-bit integer exactly; "3.0" counts as 3,
  // while 2.5 is refused, not rounded.
  std::uint32_t Count(std::uint32_t limit, const char* what) {
    const double v = Number();
    if (v < 0 || v > limit || v != std::floor(v)) throw Refused(std::string("a bad count of ") + what);
    return static_cast<std::uint32_t>(v);
  }
  // Each listed value takes at least two bytes: a count beyond that is a lie.
  void Fits(std::uint64_t values) {
    // Asked before a buffer is sized, so a short file cannot demand a large one: 65536 vertices
    // are 196608 values and need 393216 bytes still to come.
    if (values * 2 > m_lex.Left()) throw Refused("a list longer than the file");
  }
  void Expect(Tok kind, const char* what) {
    if (m_lex.Next().kind != kind) throw Refused(std::string(what) + " expected");
  }
  // The optional name, "{" and optional class id of an object whose type was read.
  std::string Head() {
    std::string name;
    if (m_lex.Peek().kind == Tok::Ident) name = m_lex.Next().text;
    Expect(Tok::Open, "\"{\"");
    if (m_lex.Peek().kind == Tok::Guid) m_lex.Next();
    return name;
  }

  // Past the object's "{" up to and with its "}".
  void SkipBody(int depth) {
    if (depth > kMaxDepth) throw Refused("objects nested too deep");
    for (;;) {
      const Token t = m_lex.Next();
      if (t.kind == Tok::End) throw Refused("an object not closed");
      if (t.kind == Tok::Close) return;
      // A reference such as "{ name }" nests like a body. Braces inside quotes are part of a
      // String token and do not count.
      if (t.kind == Tok::Open) SkipBody(depth + 1);
    }
  }

  // Type, optional name, "{" and the body.
  void Object(int depth) {
    if (depth > kMaxDepth) throw Refused("objects nested too deep");
    const Token type = m_lex.Next();
    if (type.kind != Tok::Ident) throw Refused("an object type expected");
    const std::string name = Head();
    if (type.text == "Mesh") {
      Piece piece = MeshBody(depth + 1);
      // Merge comes first because the piece is moved away below. The stored piece never receives a
      // frame's transform, so a later reference starts from the mesh's own coordinates.
      const std::uint32_t materialBase = Merge(piece, nullptr);
      if (!name.empty() && m_meshes.size() < kMaxNamedMeshes)
        m_meshes[name] = NamedMesh{std::move(piece), materialBase};
    } else if (type.text == "Material") {
      XMaterial m = MaterialBody(depth + 1);
      // References find only materials read before them; a reused name takes the later material.
      if (!name.empty() && m_named.size() < kXMaxMaterials) m_named[name] = m;
    } else if (type.text == "Frame") {
      FrameBody(depth + 1);
    } else {
      // Templates end here too: "template Header { ... }" reads as type "template" with name
      // "Header".
      SkipBody(depth + 1);
    }
  }

  // Everything in the frame first, then its transform over all of it, so
  // an inner frame's transform applies before the outer one's.
  void FrameBody(int depth) {
    // Counts floats, not vertices. Children append after this point, so Place can move this
    // frame's share alone.
    const std::size_t first = m_out->positions.size();
    Matrix m = kIdentity;
    for (;;) {
      const Token& t = m_lex.Peek();
      if (t.kind == Tok::Close) {
        m_lex.Next();
        break;
      }
      if (t.kind == Tok::End) throw Refused("an object not closed");
      if (t.kind == Tok::Open) {
        m_lex.Next();
        const Token ref = m_lex.Next();
        if (ref.kind != Tok::Ident) throw Refused("a name expected");
        Expect(Tok::Close, "\"}\"");
        // Only meshes are placed again; other references add no faces.
        const auto it = m_meshes.find(ref.text);
        // Passing the stored base makes the new faces share the first placing's materials, not add
        // copies.
        if (it != m_meshes.end()) Merge(it->second.piece, &it->second.materialBase);
      } else if (t.kind == Tok::Ident && t.text == "FrameTransformMatrix") {
        m_lex.Next();
        Head();
        // Held until the frame closes, so it applies to children on either side of it; a second
        // matrix replaces the first.
        for (float& f : m) f = Float();
        CloseData(depth + 1);
      } else if (t.kind == Tok::Ident) {
        Object(depth + 1);
      } else {
        m_lex.Next();
      }
    }
    // Inner frames have applied theirs by now: x = 1 under an inner shift of 2 and an outer shift
    // of 10 becomes 3, then 13.
    if (m != kIdentity) Place(first, m);
  }

  void Place(std::size_t first, const Matrix& m) {
    std::vector<float>& p = m_out->positions;
    for (std::size_t i = first; i + 2 < p.size(); i += 3) {
      const float x = p[i], y = p[i + 1], z = p[i + 2];
      const float to[3] = {x * m[0] + y * m[4] + z * m[8] + m[12], x * m[1] + y * m[5] + z * m[9] + m[13],
                           x * m[2] + y * m[6] + z * m[10] + m[14]};
      for (int k = 0; k < 3; ++k) {
        // The negated test also refuses a NaN, which the sums give when infinities of opposite
        // sign meet.
        if (!(std::fabs(to[k]) <= kMaxCoordinate)) throw Refused("a frame puts a vertex out of range");
        p[i + static_cast<std::size_t>(k)] = to[k];
      }
    }
  }

  XMaterial MaterialBody(int depth) {
    XMaterial m;
    m.red = Float();
    m.green = Float();
    m.blue = Float();
    m.alpha = Float();
    m.power = Float();
    // The specular and emissive colours, which XMaterial does not keep, are read only to get past
    // them.
    for (int i = 0; i < 6; ++i) Float();
    for (;;) {
      const Token t = m_lex.Next();
      if (t.kind == Tok::Close) return m;
      if (t.kind == Tok::End) throw Refused("a material not closed");
      if (t.kind != Tok::Ident) continue;
      Head();
      if (t.text == "TextureFilename" || t.text == "TextureFileName") {
        const Token s = m_lex.Next();
        if (s.kind != Tok::String) throw Refused("a texture file name expected");
        if (s.text.size() > 255) throw Refused("a texture file name too long");
        m.textureName = s.text;
      }
      // Serves both cases: after a file name it takes the separator and the "}", and any other
      // object it skips whole.
      SkipBody(depth + 1);
    }
  }

  Piece MeshBody(int depth) {
    Piece piece;
    const std::uint32_t nv = Count(kXMaxVertices, "vertices");
    Fits(3ULL * nv);
    piece.positions.resize(3ULL * nv);
    for (float& f : piece.positions) f = Float();
    const std::uint32_t nf = Count(kXMaxFaces, "faces");
    // A face takes at least four values: its vertex count and three indices.
    Fits(4ULL * nf);
    // Tested before the resize; Merge tests again, since objects nested in this mesh may add faces
    // in between.
    if (m_out->faces.size() + nf > kXMaxFaces) throw Refused("too many faces");
    piece.faces.resize(nf);
    for (XFace& face : piece.faces) {
      const std::uint32_t n = Count(kXMaxFaceVertices, "face vertices");
      if (n < 3) throw Refused("a face of fewer than three vertices");
      face.indices.resize(n);
      for (std::uint32_t& i : face.indices) {
        i = Count(kXMaxVertices, "an index");
        if (i >= nv) throw Refused("a face index beyond the vertices");
      }
    }
    for (;;) {
      const Token& t = m_lex.Peek();
      if (t.kind == Tok::Close) {
        m_lex.Next();
        break;
      }
      if (t.kind == Tok::End) throw Refused("a mesh not closed");
      if (t.kind != Tok::Ident) {
        m_lex.Next();
        continue;
      }
      if (t.text == "MeshMaterialList") {
        m_lex.Next();
        Head();
        MaterialList(depth + 1, piece.faces, &piece.materials);
      } else if (t.text == "MeshTextureCoords") {
        m_lex.Next();
        Head();
        const std::uint32_t n = Count(kXMaxVertices, "texture coordinates");
        // Merge relies on this to keep the output's uvs in step with its positions.
        if (n != nv) throw Refused("texture coordinates not one per vertex");
        Fits(2ULL * n);
        piece.uvs.resize(2ULL * n);
        for (float& f : piece.uvs) f = Float();
        CloseData(depth + 1);
      } else {
        Object(depth);
      }
    }
    // Gives the default index 0 something to name; otherwise these faces would point at the next
    // mesh's first material.
    if (piece.materials.empty()) piece.materials.push_back(XMaterial{});
    return piece;
  }

  // Adds a mesh to the output, renumbering its indices; its materials join
  // the output unless *materialBase already says where they are. Returns
  // where they are.
  std::uint32_t Merge(const Piece& piece, const std::uint32_t* materialBase) {
    // The number of vertices already out, added to each index below: with 8 out, index 2 becomes
    // 10.
    const auto base = static_cast<std::uint32_t>(m_out->positions.size() / 3);
    if (base + piece.positions.size() / 3 > kXMaxVertices) throw Refused("too many vertices");
    if (m_out->faces.size() + piece.faces.size() > kXMaxFaces) throw Refused("too many faces");
    std::uint32_t matBase = 0;
    if (materialBase) {
      matBase = *materialBase;
    } else {
      matBase = static_cast<std::uint32_t>(m_out->materials.size());
      if (matBase + piece.materials.size() > kXMaxMaterials) throw Refused("too many materials");
      m_out->materials.insert(m_out->materials.end(), piece.materials.begin(), piece.materials.end());
    }
    // Once a mesh with vertices but no coordinates has cleared the list, base is above 0 and the
    // list is empty, so later meshes cannot restart it out of step with the positions.
    const bool hadUvs = !m_out->uvs.empty() || base == 0;
    m_out->positions.insert(m_out->positions.end(), piece.positions.begin(), piece.positions.end());
    if (!piece.uvs.empty() && hadUvs)
      m_out->uvs.insert(m_out->uvs.end(), piece.uvs.begin(), piece.uvs.end());
    else
      m_out->uvs.clear();  // texture coordinates only when every mesh has them
    for (const XFace& f : piece.faces) {
      // With 3 materials already out, a new mesh's material 1 becomes 4.
      XFace g{f.indices, f.material + matBase};
      for (std::uint32_t& i : g.indices) i += base;
      m_out->faces.push_back(std::move(g));
    }
    return matBase;
  }

  // The rest of a data object: separators up to its "}".
  void CloseData(int depth) {
    // Nested objects are skipped, but a further number or the end of the data is refused: a 17th
    // matrix value is an error.
    for (;;) {
      const Token t = m_lex.Next();
      if (t.kind == Tok::Close) return;
      if (t.kind == Tok::Semi || t.kind == Tok::Comma) continue;
      if (t.kind == Tok::Ident) {
        Head();
        SkipBody(depth + 1);
        continue;
      }
      throw Refused("unexpected data in an object");
    }
  }

  void MaterialList(int depth, std::vector<XFace>& faces, std::vector<XMaterial>* materials) {
    const std::uint32_t nm = Count(kXMaxMaterials, "materials");
    const std::uint32_t ni = Count(kXMaxFaces, "material indices");
    Fits(ni);
    if (ni > faces.size() || (ni == 0 && !faces.empty())) throw Refused("material indices do not match the faces");
    std::uint32_t last = 0;
    for (std::uint32_t k = 0; k < ni; ++k) {
      last = Count(kXMaxMaterials, "a material index");
      if (last >= nm) throw Refused("a material index beyond the materials");
      faces[k].material = last;
    }
    // A short list repeats its last index: 0, 1 for five faces gives 0, 1, 1, 1, 1, and a single
    // index covers the whole mesh.
    for (std::size_t k = ni; k < faces.size(); ++k) faces[k].material = last;
    for (;;) {
      const Token t = m_lex.Next();
      if (t.kind == Tok::Close) break;
      if (t.kind == Tok::End) throw Refused("a material list not closed");
      if (t.kind == Tok::Semi || t.kind == Tok::Comma) continue;
      if (t.kind == Tok::Open) {
        const Token ref = m_lex.Next();
        if (ref.kind != Tok::Ident) throw Refused("a material name expected");
        Expect(Tok::Close, "\"}\"");
        const auto it = m_named.find(ref.text);
        if (it == m_named.end()) throw Refused("an unknown material " + ref.text);
        // Indices follow the order of this list, so named and inline materials are appended as
        // they come.
        materials->push_back(it->second);
        continue;
      }
      if (t.kind == Tok::Ident) {
        Head();
        if (t.text != "Material") {
          SkipBody(depth + 1);
          continue;
        }
        materials->push_back(MaterialBody(depth + 1));
        continue;
      }
      throw Refused("unexpected data in a material list");
    }
    // The indices were tested against nm before any material was read; only this equality proves
    // that they lie inside the list.
    if (materials->size() != nm) throw Refused("material list count does not match");
  }

  Lexer m_lex;
  XMesh* m_out = nullptr;
  std::map<std::string, XMaterial> m_named;
  std::map<std::string, NamedMesh> m_meshes;
};

// The body of a compressed file: the unpacked size (with the 16 header
// bytes), then blocks of {unpacked size, packed size, "CK", deflate data},
// each unpacking to at most 32 KiB with the blocks before it as history.
std::vector<std::uint8_t> Unpack(std::span<const std::uint8_t> in) {
  if (in.size() < 4) throw Refused("a compressed file cut short");
  const std::uint32_t whole = U32(in.data());
  // The lower bound is tested first so that the subtraction cannot wrap.
  if (whole < kHeaderSize || whole - kHeaderSize > kXMaxUnpackedBytes) throw Refused("a bad unpacked size");
  const std::size_t size = whole - kHeaderSize;
  z_stream z{};
  // Negative window bits select raw deflate, as the blocks carry no zlib header or checksum.
  if (inflateInit2(&z, -MAX_WBITS) != Z_OK) throw Refused("cannot unpack");
  struct Ender {
    z_stream* z;
    // Runs on each way out, including the throws below.
    ~Ender() { inflateEnd(z); }
  } ender{&z};
  std::vector<std::uint8_t> out;
  std::size_t pos = 4;
  while (pos < in.size()) {
    if (in.size() - pos < 6) throw Refused("a compressed block cut short");
    const std::uint32_t unpacked = U16(in.data() + pos), packed = U16(in.data() + pos + 2);
    pos += 4;
    // The order matters: packed must be at least 2 and within the input before in[pos] and in[pos
    // + 1] are read.
    if (unpacked == 0 || unpacked > kMszipBlock || packed < 2 || packed > in.size() - pos || in[pos] != 'C' ||
        in[pos + 1] != 'K')
      throw Refused("a bad compressed block");
    if (unpacked > size - out.size()) throw Refused("more unpacked data than the file says");
    // Each block is a deflate stream of its own, and the reset forgets the window. The last 32 KiB
    // of output are therefore handed back as the dictionary, or references into earlier blocks
    // would fail.
    if (inflateReset(&z) != Z_OK) throw Refused("cannot unpack");
    if (!out.empty()) {
      const std::size_t history = std::min<std::size_t>(out.size(), kMszipBlock);
      if (inflateSetDictionary(&z, out.data() + out.size() - history, static_cast<uInt>(history)) != Z_OK)
        throw Refused("cannot unpack");
    }
    const std::size_t at = out.size();
    // Growing may move the buffer, so next_out is set after this for each block.
    out.resize(at + unpacked);
    z.next_in = const_cast<Bytef*>(in.data() + pos + 2);
    z.avail_in = packed - 2;
    z.next_out = out.data() + at;
    z.avail_out = unpacked;
    const int r = inflate(&z, Z_FINISH);
    // A full output buffer decides: Z_BUF_ERROR can merely mean that no room was left, so it is
    // accepted once all the bytes have come out.
    if ((r != Z_STREAM_END && r != Z_OK && r != Z_BUF_ERROR) || z.avail_out != 0)
      throw Refused("a damaged compressed block");
    pos += packed;
  }
  // The loop ends with the input, so missing blocks show only here: a 40000-byte body needs, say,
  // blocks of 32768 and 7232.
  if (out.size() != size) throw Refused("less unpacked data than the file says");
  return out;
}

}  // namespace

bool ParseXFile(std::span<const std::uint8_t> bytes, XMesh* out, std::string* error) {
  *out = XMesh{};
  // The parser writes into *out as it goes, so a failure midway must clear the meshes already
  // merged.
  auto fail = [&](const std::string& why) {
    *out = XMesh{};
    if (error) *error = why;
    return false;
  };
  if (bytes.size() < kHeaderSize || std::memcmp(bytes.data(), "xof ", 4) != 0) return fail("not a .x file");
  const auto form = [&](const char* f) { return std::memcmp(bytes.data() + 8, f, 4) == 0; };
  const bool text = form("txt ") || form("tzip"), binary = form("bin ") || form("bzip");
  if (!text && !binary) return fail("not a text or binary .x file");
  int floatBytes = 4;
  // Only binary data depends on the size; text numbers are read as characters, so other values
  // pass there.
  if (std::memcmp(bytes.data() + 12, "0064", 4) == 0)
    floatBytes = 8;
  else if (binary && std::memcmp(bytes.data() + 12, "0032", 4) != 0)
    return fail("a float size other than 32 or 64 bits");
  try {
    // Declared outside the branch because body, and through it the parser, views this buffer until
    // parsing ends.
    std::vector<std::uint8_t> unpacked;
    std::span<const std::uint8_t> body = bytes.subspan(kHeaderSize);
    if (form("tzip") || form("bzip")) {
      unpacked = Unpack(body);
      body = unpacked;
    }
    Parser p(body, binary, floatBytes);
    p.File(out);
  } catch (const Refused& e) {
    return fail(e.what());
  } catch (const std::bad_alloc&) {
    return fail("out of memory");
  }
  return true;
}

}  // namespace plat
