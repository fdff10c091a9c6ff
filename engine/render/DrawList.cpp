// Draw-list commands and the render-target stack (render module).
#include "engine/render/DrawList.h"

#include <atomic>

namespace engine {
namespace {
// A stack, so that a nested pass gives the outer list back when it ends; each pushTarget needs its
// popTarget.
std::vector<DrawList*>& targets() {
    static std::vector<DrawList*> stack;
    return stack;
}
// Starts at 1, so no issued serial equals a new TextBlock's default of 0.
std::atomic<uint64_t> g_nextSerial{1};
}  // namespace

uint64_t TextBlock::nextSerial() { return g_nextSerial++; }

void DrawList::clear() {
    _nodes.clear();
    _commands.clear();
    _vertices.clear();
    _indices.clear();
    // A hide left open by an unfinished stencil must not suppress node entries in the next frame.
    _hidden = 0;
}

void DrawList::addTriangles(Texture2D* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                            const uint32_t* indices, std::size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    auto base = static_cast<uint32_t>(_vertices.size());
    _vertices.insert(_vertices.end(), vertices, vertices + vertexCount);
    // Only the last command may be extended, which keeps the draw order; a text or marker in
    // between starts a new batch.
    bool join = !_commands.empty() && _commands.back().kind == Command::Kind::Triangles &&
                _commands.back().texture == texture && _commands.back().blend == blend;
    if (!join) {
        Command command;
        command.texture = texture;
        command.blend = blend;
        command.firstIndex = static_cast<uint32_t>(_indices.size());
        _commands.push_back(command);
    }
    // Indices are shifted to the shared vertex array: with 4 vertices already stored, a quad's 0 1
    // 2 2 1 3 becomes 4 5 6 6 5 7.
    for (std::size_t i = 0; i < indexCount; ++i) _indices.push_back(base + indices[i]);
    _commands.back().indexCount += static_cast<uint32_t>(indexCount);
}

void DrawList::addQuad(Texture2D* texture, BlendMode blend, const Vertex corners[4]) {
    // Two triangles sharing the diagonal from bottom-right to top-left.
    static const uint32_t kQuad[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(texture, blend, corners, 4, kQuad, 6);
}

void DrawList::addText(std::shared_ptr<const TextBlock> text, const AffineTransform& transform, const Color4B& color) {
    // Nothing is recorded for text that would not show, so triangles before and after it can still
    // join.
    if (!text || text->lines.empty() || color.a == 0) return;
    Command command;
    command.kind = Command::Kind::Text;
    command.text = std::move(text);
    command.transform = transform;
    command.color = color;
    _commands.push_back(std::move(command));
}

void DrawList::addMarker(Command::Kind kind) {
    Command command;
    command.kind = kind;
    _commands.push_back(command);
}

void DrawList::beginClipRect(const Rect& worldRect) {
    addMarker(Command::Kind::ClipRectBegin);
    _commands.back().clipRect = worldRect;
}

void DrawList::endClipRect() { addMarker(Command::Kind::ClipRectEnd); }

void DrawList::beginStencil() {
    addMarker(Command::Kind::StencilBegin);
    // Lasts until beginStencilContent pops it, so the calls must come in the order begin, content,
    // end.
    pushHidden();
}

void DrawList::beginStencilContent(float alphaThreshold, bool inverted) {
    popHidden();
    addMarker(Command::Kind::StencilContent);
    _commands.back().alphaThreshold = alphaThreshold;
    _commands.back().inverted = inverted;
}

void DrawList::endStencil() { addMarker(Command::Kind::StencilEnd); }

DrawList* DrawList::currentTarget() { return targets().empty() ? nullptr : targets().back(); }
void DrawList::pushTarget(DrawList* list) { targets().push_back(list); }
void DrawList::popTarget() {
    if (!targets().empty()) targets().pop_back();
}

}  // namespace engine
