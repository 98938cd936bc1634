/*
 * Builds GLSL programs and keeps GPU copies of textures and meshes. Both caches upload an asset at
 * the first Get and find it by its id afterwards, so later changes to the asset's data do not
 * reach the GPU. They do not keep assets alive: Collect frees the GL objects of those that have
 * expired, and the destructors free the rest. All of this needs a current GL context.
 */
#include "platform/desktop/gl_util.h"

#include <vector>

namespace platform::desktop {

namespace {

GLuint Compile(GLenum type, const std::string& src, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetShaderInfoLog(s, sizeof(buf), nullptr, buf);
    error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + buf;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& defines, std::string& error) {
  // GLSL wants the version directive ahead of any other code, so it is put before the defines and
  // the shader sources must not carry their own.
  std::string head = "#version 330 core\n" + defines + "\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, head + vertex, error);
  if (!vs) return 0;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + fragment, error);
  if (!fs) {
    glDeleteShader(vs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // An attached shader is only marked for deletion and goes away with the program, so deleting
  // both here covers success and link failure alike.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char buf[2048];
    glGetProgramInfoLog(p, sizeof(buf), nullptr, buf);
    error = std::string("link: ") + buf;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

TextureCache::~TextureCache() {
  for (auto& [id, e] : entries_) glDeleteTextures(1, &e.id);
}

// A miss leaves the new texture bound to the active unit but a hit binds nothing, so callers have
// to bind the result themselves.
GLuint TextureCache::Get(const TextureRef& t) {
  if (!t) return 0;
  auto it = entries_.find(t->id());
  if (it != entries_.end()) return it->second.id;
  Entry e;
  e.source = t;
  glGenTextures(1, &e.id);
  glBindTexture(GL_TEXTURE_2D, e.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Rows run top to bottom, so texture coordinate t = 0 is the image's top edge (interface uv are y down).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, t->pixels().data());
  // Only level 0 is uploaded. GL's default minifying filter expects mipmaps and would leave the
  // texture incomplete, so a plain filter must be set.
  GLint filter = t->smooth ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  entries_.emplace(t->id(), e);
  return e.id;
}

void TextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      glDeleteTextures(1, &it->second.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

MeshCache::~MeshCache() {
  for (auto& [id, e] : entries_) {
    glDeleteVertexArrays(1, &e.gpu.vao);
    glDeleteBuffers(1, &e.gpu.vbo);
    glDeleteBuffers(1, &e.gpu.ibo);
  }
}

// Returns null for a null mesh and for one without valid triangles. The latter is remembered as
// empty, so its data is not checked again at each call.
const GpuMesh* MeshCache::Get(const MeshRef& m) {
  if (!m) return nullptr;
  auto it = entries_.find(m->id());
  if (it != entries_.end()) return it->second.empty ? nullptr : &it->second.gpu;
  Entry e;
  e.source = m;
  // Works on a copy because trimming and reordering below must not alter the shared mesh. Without
  // indices the vertices are taken in order, three per triangle.
  std::vector<uint32_t> idx = m->indices;
  if (idx.empty())
    for (uint32_t i = 0; i < m->vertices.size(); ++i) idx.push_back(i);
  // Drops an incomplete last triangle: 8 indices become 6.
  idx.resize(idx.size() - idx.size() % 3);
  const auto& v = m->vertices;
  bool valid = !idx.empty();
  // One index out of range rejects the whole mesh.
  for (uint32_t i : idx) valid = valid && i < v.size();
  if (!valid) {
    e.empty = true;
    entries_.emplace(m->id(), e);
    return nullptr;
  }
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    Vec3 a = v[idx[t]].position, b = v[idx[t + 1]].position, c = v[idx[t + 2]].position;
    Vec3 n = v[idx[t]].normal + v[idx[t + 1]].normal + v[idx[t + 2]].normal;
    // Swaps two corners when the winding disagrees with the summed normals, so face culling keeps
    // the intended side. Corners (0,0,0), (1,0,0), (0,1,0) have the cross product (0,0,1); with
    // normals of (0,0,-1) the dot product is -3 and the triangle is flipped.
    if (Vec3::Dot(Vec3::Cross(b - a, c - a), n) < 0.0f) std::swap(idx[t + 1], idx[t + 2]);
  }
  GpuMesh& g = e.gpu;
  glGenVertexArrays(1, &g.vao);
  glBindVertexArray(g.vao);
  glGenBuffers(1, &g.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  // The byte offsets 0, 12 and 24 below depend on this layout of 3 + 3 + 4 floats.
  static_assert(sizeof(Vertex) == 40, "Vertex is position, normal, colour as floats");
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(v.size() * sizeof(Vertex)), v.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(24));
  glGenBuffers(1, &g.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(idx.size());
  // Per-instance model matrix columns; the renderer points them into its instance buffer per batch.
  for (GLuint a = 3; a < 7; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  // Unbinding keeps a later index buffer binding from replacing the one stored in this vertex
  // array.
  glBindVertexArray(0);
  return &entries_.emplace(m->id(), e).first->second.gpu;
}

void MeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Entries marked empty own no GL objects, so they are just erased.
    if (it->second.source.expired()) {
      if (!it->second.empty) {
        glDeleteVertexArrays(1, &it->second.gpu.vao);
        glDeleteBuffers(1, &it->second.gpu.vbo);
        glDeleteBuffers(1, &it->second.gpu.ibo);
      }
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace platform::desktop
