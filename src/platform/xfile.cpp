#include "platform/xfile.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

namespace plat {

namespace {

constexpr int kMaxDepth = 64;

struct Refused : std::runtime_error {
  using std::runtime_error::runtime_error;
};

enum class Tok { End, Open, Close, Semi, Comma, Number, String, Ident, Other };

struct Token {
  Tok kind = Tok::End;
  std::string text;
};

class Lexer {
 public:
  explicit Lexer(std::span<const std::uint8_t> b) : m_b(b) {}

  std::size_t Left() const { return m_b.size() - m_pos; }

  Token Next() {
    if (m_peeked) {
      m_peeked = false;
      return m_peek;
    }
    return Scan();
  }
  const Token& Peek() {
    if (!m_peeked) {
      m_peek = Scan();
      m_peeked = true;
    }
    return m_peek;
  }

 private:
  int At(std::size_t i) const { return i < m_b.size() ? m_b[i] : -1; }

  Token Scan() {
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
    if (c == '"') {
      ++m_pos;
      while (At(m_pos) >= 0 && At(m_pos) != '"') {
        if (At(m_pos) == '\n') throw Refused("line break in a string");
        ++m_pos;
      }
      if (At(m_pos) < 0) throw Refused("unterminated string");
      Token t{Tok::String, std::string(reinterpret_cast<const char*>(m_b.data()) + start + 1, m_pos - start - 1)};
      ++m_pos;
      return t;
    }
    if (c == '-' || c == '+' || c == '.' || (c >= '0' && c <= '9')) {
      ++m_pos;
      for (int d = At(m_pos); (d >= '0' && d <= '9') || d == '.' || d == 'e' || d == 'E' ||
                              ((d == '-' || d == '+') && (At(m_pos - 1) == 'e' || At(m_pos - 1) == 'E'));
           d = At(m_pos))
        ++m_pos;
      return Token{Tok::Number, std::string(reinterpret_cast<const char*>(m_b.data()) + start, m_pos - start)};
    }
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') {
      ++m_pos;
      for (int d = At(m_pos); (d >= 'A' && d <= 'Z') || (d >= 'a' && d <= 'z') || (d >= '0' && d <= '9') || d == '_' || d == '-';
           d = At(m_pos))
        ++m_pos;
      return Token{Tok::Ident, std::string(reinterpret_cast<const char*>(m_b.data()) + start, m_pos - start)};
    }
    return single(Tok::Other);
  }

  std::span<const std::uint8_t> m_b;
  std::size_t m_pos = 0;
  Token m_peek;
  bool m_peeked = false;
};

class Parser {
 public:
  explicit Parser(std::span<const std::uint8_t> bytes) : m_lex(bytes) {}

  void File(XMesh* out) {
    m_out = out;
    while (m_lex.Peek().kind != Tok::End) Object(0, false);
    if (m_out->faces.empty()) throw Refused("no mesh faces");
  }

 private:
  double Number() {
    Token t = m_lex.Next();
    while (t.kind == Tok::Semi || t.kind == Tok::Comma) t = m_lex.Next();
    if (t.kind != Tok::Number) throw Refused("a number expected");
    double v = 0;
    const char* first = t.text.data();
    const char* last = first + t.text.size();
    if (*first == '+') ++first;
    const auto r = std::from_chars(first, last, v);
    if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) throw Refused("a bad number");
    return v;
  }
  float Float() {
    const double v = Number();
    if (std::fabs(v) > 1e30) throw Refused("a number out of range");
    return static_cast<float>(v);
  }
  std::uint32_t Count(std::uint32_t limit, const char* what) {
    const double v = Number();
    if (v < 0 || v > limit || v != std::floor(v)) throw Refused(std::string("a bad count of ") + what);
    return static_cast<std::uint32_t>(v);
  }
  // Each listed value takes at least two bytes: a count beyond that is a lie.
  void Fits(std::uint64_t values) {
    if (values * 2 > m_lex.Left()) throw Refused("a list longer than the file");
  }
  void Expect(Tok kind, const char* what) {
    if (m_lex.Next().kind != kind) throw Refused(std::string(what) + " expected");
  }

  // Past the object's "{" up to and with its "}".
  void SkipBody(int depth) {
    if (depth > kMaxDepth) throw Refused("objects nested too deep");
    for (;;) {
      const Token t = m_lex.Next();
      if (t.kind == Tok::End) throw Refused("an object not closed");
      if (t.kind == Tok::Close) return;
      if (t.kind == Tok::Open) SkipBody(depth + 1);
    }
  }

  // Type, optional name, "{" and the body. A material inside a mesh's list
  // comes back through materialOut.
  void Object(int depth, bool inMaterialList, XMaterial* materialOut = nullptr) {
    if (depth > kMaxDepth) throw Refused("objects nested too deep");
    const Token type = m_lex.Next();
    if (type.kind != Tok::Ident) throw Refused("an object type expected");
    std::string name;
    if (m_lex.Peek().kind == Tok::Ident) name = m_lex.Next().text;
    Expect(Tok::Open, "\"{\"");
    if (type.text == "Mesh") {
      MeshBody(depth + 1);
    } else if (type.text == "Material") {
      XMaterial m = MaterialBody(depth + 1);
      if (inMaterialList && materialOut) *materialOut = m;
      else if (!name.empty() && m_named.size() < kXMaxMaterials) m_named[name] = m;
    } else if (type.text == "Frame") {
      for (;;) {
        const Token& t = m_lex.Peek();
        if (t.kind == Tok::Close) {
          m_lex.Next();
          break;
        }
        if (t.kind == Tok::End) throw Refused("an object not closed");
        if (t.kind == Tok::Ident) Object(depth + 1, false);
        else m_lex.Next();
      }
    } else {
      SkipBody(depth + 1);
    }
  }

  XMaterial MaterialBody(int depth) {
    XMaterial m;
    m.red = Float();
    m.green = Float();
    m.blue = Float();
    m.alpha = Float();
    m.power = Float();
    for (int i = 0; i < 6; ++i) Float();
    for (;;) {
      const Token t = m_lex.Next();
      if (t.kind == Tok::Close) return m;
      if (t.kind == Tok::End) throw Refused("a material not closed");
      if (t.kind != Tok::Ident) continue;
      if (m_lex.Peek().kind == Tok::Ident) m_lex.Next();
      Expect(Tok::Open, "\"{\"");
      if (t.text == "TextureFilename" || t.text == "TextureFileName") {
        const Token s = m_lex.Next();
        if (s.kind != Tok::String) throw Refused("a texture file name expected");
        if (s.text.size() > 255) throw Refused("a texture file name too long");
        m.textureName = s.text;
        SkipBody(depth + 1);
      } else {
        SkipBody(depth + 1);
      }
    }
  }

  void MeshBody(int depth) {
    const std::uint32_t nv = Count(kXMaxVertices, "vertices");
    Fits(3ULL * nv);
    std::vector<float> pos(3ULL * nv);
    for (float& f : pos) f = Float();
    const std::uint32_t nf = Count(kXMaxFaces, "faces");
    Fits(4ULL * nf);
    if (m_out->faces.size() + nf > kXMaxFaces) throw Refused("too many faces");
    std::vector<XFace> faces(nf);
    for (XFace& face : faces) {
      const std::uint32_t n = Count(kXMaxFaceVertices, "face vertices");
      if (n < 3) throw Refused("a face of fewer than three vertices");
      face.indices.resize(n);
      for (std::uint32_t& i : face.indices) {
        i = Count(kXMaxVertices, "an index");
        if (i >= nv) throw Refused("a face index beyond the vertices");
      }
    }
    std::vector<XMaterial> materials;
    std::vector<float> uvs;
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
        if (m_lex.Peek().kind == Tok::Ident) m_lex.Next();
        Expect(Tok::Open, "\"{\"");
        MaterialList(depth + 1, faces, &materials);
      } else if (t.text == "MeshTextureCoords") {
        m_lex.Next();
        if (m_lex.Peek().kind == Tok::Ident) m_lex.Next();
        Expect(Tok::Open, "\"{\"");
        const std::uint32_t n = Count(kXMaxVertices, "texture coordinates");
        if (n != nv) throw Refused("texture coordinates not one per vertex");
        Fits(2ULL * n);
        uvs.resize(2ULL * n);
        for (float& f : uvs) f = Float();
        CloseData(depth + 1);
      } else {
        Object(depth, false);
      }
    }
    // Merge into the output, renumbering.
    const auto base = static_cast<std::uint32_t>(m_out->positions.size() / 3);
    if (base + nv > kXMaxVertices) throw Refused("too many vertices");
    const auto matBase = static_cast<std::uint32_t>(m_out->materials.size());
    if (materials.empty()) materials.push_back(XMaterial{});
    if (matBase + materials.size() > kXMaxMaterials) throw Refused("too many materials");
    const bool hadUvs = !m_out->uvs.empty() || base == 0;
    m_out->positions.insert(m_out->positions.end(), pos.begin(), pos.end());
    if (!uvs.empty() && hadUvs) m_out->uvs.insert(m_out->uvs.end(), uvs.begin(), uvs.end());
    else m_out->uvs.clear();  // texture coordinates only when every mesh has them
    for (XFace& f : faces) {
      for (std::uint32_t& i : f.indices) i += base;
      f.material += matBase;
      m_out->faces.push_back(std::move(f));
    }
    m_out->materials.insert(m_out->materials.end(), materials.begin(), materials.end());
  }

  // The rest of a data object: separators up to its "}".
  void CloseData(int depth) {
    for (;;) {
      const Token t = m_lex.Next();
      if (t.kind == Tok::Close) return;
      if (t.kind == Tok::Semi || t.kind == Tok::Comma) continue;
      if (t.kind == Tok::Ident) {
        if (m_lex.Peek().kind == Tok::Ident) m_lex.Next();
        Expect(Tok::Open, "\"{\"");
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
        materials->push_back(it->second);
        continue;
      }
      if (t.kind == Tok::Ident) {
        if (t.text != "Material") {
          if (m_lex.Peek().kind == Tok::Ident) m_lex.Next();
          Expect(Tok::Open, "\"{\"");
          SkipBody(depth + 1);
          continue;
        }
        if (m_lex.Peek().kind == Tok::Ident) m_lex.Next();
        Expect(Tok::Open, "\"{\"");
        materials->push_back(MaterialBody(depth + 1));
        continue;
      }
      throw Refused("unexpected data in a material list");
    }
    if (materials->size() != nm) throw Refused("material list count does not match");
  }

  Lexer m_lex;
  XMesh* m_out = nullptr;
  std::map<std::string, XMaterial> m_named;
};

}  // namespace

bool ParseXFile(std::span<const std::uint8_t> bytes, XMesh* out, std::string* error) {
  *out = XMesh{};
  auto fail = [&](const std::string& why) {
    *out = XMesh{};
    if (error) *error = why;
    return false;
  };
  if (bytes.size() < 16 || std::memcmp(bytes.data(), "xof ", 4) != 0) return fail("not a .x file");
  if (std::memcmp(bytes.data() + 8, "txt ", 4) != 0) return fail("not a text .x file");
  try {
    Parser p(bytes.subspan(16));
    p.File(out);
  } catch (const Refused& e) {
    return fail(e.what());
  }
  return true;
}

}  // namespace plat
