#pragma once

#include <string>

#include <epoxy/gl.h>

namespace platform::desktop {

/// Reads framebuffer fbo (width x height) back and writes it as an RGB PNG, top row first.
/// Returns false with error filled when the pixels cannot be read or the file cannot be written.
bool SaveFramebufferPng(GLuint fbo, int width, int height, const std::string& path, std::string& error);

}  // namespace platform::desktop
