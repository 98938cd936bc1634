#pragma once

#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace platform::desktop {

/// Compiles and links a program from GLSL 3.30 bodies (the version line and defines are prepended).
/// Returns 0 and fills error on failure.
GLuint BuildProgram(const char* vertex, const char* fragment, const std::string& defines, std::string& error);

/// A uniform location by name (cached by the caller).
inline GLint Uniform(GLuint program, const char* name) { return glGetUniformLocation(program, name); }

/// Uploaded textures, keyed by Texture::id(); entries whose Texture is gone are freed by Collect.
class TextureCache {
 public:
  ~TextureCache();
  /// The GL texture for t, uploaded on first use.
  GLuint Get(const TextureRef& t);
  /// Frees the uploads of textures nobody holds any more.
  void Collect();

 private:
  struct Entry {
    GLuint id = 0;
    std::weak_ptr<const Texture> source;
  };
  std::unordered_map<uint64_t, Entry> entries_;
};

/// One uploaded mesh: vertex array with the per-vertex attributes bound (0 position, 1 normal, 2 colour).
struct GpuMesh {
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
};

/// Uploaded meshes, keyed by Mesh::id(). Triangles are re-wound at upload so that the front face is the
/// side their normals point to, whatever order the builder used.
class MeshCache {
 public:
  ~MeshCache();
  /// The upload of m; null for an empty mesh.
  const GpuMesh* Get(const MeshRef& m);
  /// Frees the uploads of meshes nobody holds any more.
  void Collect();

 private:
  struct Entry {
    GpuMesh gpu;
    std::weak_ptr<const Mesh> source;
    bool empty = false;
  };
  std::unordered_map<uint64_t, Entry> entries_;
};

}  // namespace platform::desktop
