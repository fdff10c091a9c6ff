#pragma once
// The frame's draw list, built by Node::visit in draw order and handed to the view to render.
//
// The core records one NodeEntry per drawn node (visible, reached by the visit): what the tests query as the
// visible nodes of the last frame. Drawing nodes (Sprite, Label, DrawNode, ...) add their own commands from
// Node::draw: triangles (textured or solid, in world coordinates, batched while texture and blend stay the same),
// text blocks, and clip regions. Renderers consume the commands in order; the null renderer ignores them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/TextLayout.h"

namespace engine {

class Node;
class Texture2D;

enum class BlendMode : uint8_t { Normal, Additive };

// World position, straight (not premultiplied) colour, texture coordinate in 0..1 from the texture's top left.
struct Vertex {
    Vec2 position;
    Color4B color;
    Vec2 texCoord;
};

// A laid-out text block as a label hands it to the renderers. Immutable once shared: a change makes a new
// block, so renderers may cache pixels by `serial`.
struct TextBlock {
    std::string fontFile;
    float fontSize = 0;
    bool bold = false;
    bool underline = false;
    int outline = 0;
    Color4B textColor = Color4B::WHITE;
    Color4B outlineColor = Color4B::BLACK;
    std::vector<TextLine> lines;  // one run (plain text) or several (rich text, see `runs`)
    // Per-run font and colour for rich text; empty for a plain label (every piece uses the fields above).
    struct Run {
        std::string fontFile;
        float fontSize = 0;
        bool bold = false;
        bool underline = false;
        Color4B color = Color4B::WHITE;
    };
    std::vector<Run> runs;
    Size size;  // the text box; lines are placed from its top-left corner
    uint64_t serial = 0;
    static uint64_t nextSerial();
};

class DrawList {
public:
    struct NodeEntry {
        Node* node;                  // not retained: valid only while the node lives
        AffineTransform transform;   // node to world
        Rect worldBox;               // content rect through the transform, axis aligned
        Color3B displayedColor;
        uint8_t displayedOpacity;
    };

    struct Command {
        enum class Kind : uint8_t {
            Triangles,       // texture (may be null = solid), blend, index range
            Text,            // text block drawn with transform, tinted by color
            ClipRectBegin,   // world rectangle; nested clips intersect
            ClipRectEnd,
            StencilBegin,    // what follows up to StencilContent is the (undrawn) stencil
            StencilContent,  // what follows up to StencilEnd is drawn where the stencil covers (or not, inverted)
            StencilEnd,
        };
        Kind kind = Kind::Triangles;
        BlendMode blend = BlendMode::Normal;
        bool inverted = false;
        float alphaThreshold = 1;
        Texture2D* texture = nullptr;  // not retained: its node keeps it for the frame
        uint32_t firstIndex = 0;
        uint32_t indexCount = 0;
        Rect clipRect;
        std::shared_ptr<const TextBlock> text;
        AffineTransform transform;  // text block to world
        Color4B color;              // text tint: displayed colour and opacity
    };

    void clear();
    // Node entries are not recorded while hidden (stencils are drawn but never seen).
    void addNode(const NodeEntry& entry) {
        if (_hidden == 0) _nodes.push_back(entry);
    }
    const std::vector<NodeEntry>& nodes() const { return _nodes; }

    // Appends triangles (indices relative to `vertices`); joins the previous command when it draws with the
    // same texture and blend.
    void addTriangles(Texture2D* texture, BlendMode blend, const Vertex* vertices, std::size_t vertexCount,
                      const uint32_t* indices, std::size_t indexCount);
    // Corners in order bottom-left, bottom-right, top-left, top-right.
    void addQuad(Texture2D* texture, BlendMode blend, const Vertex corners[4]);
    void addText(std::shared_ptr<const TextBlock> text, const AffineTransform& transform, const Color4B& color);
    void beginClipRect(const Rect& worldRect);
    void endClipRect();
    void beginStencil();
    void beginStencilContent(float alphaThreshold, bool inverted);
    void endStencil();
    void pushHidden() { ++_hidden; }
    void popHidden() { --_hidden; }

    const std::vector<Command>& commands() const { return _commands; }
    const std::vector<Vertex>& vertices() const { return _vertices; }
    const std::vector<uint32_t>& indices() const { return _indices; }

    // The list that a bare Node::visit() draws into (a render texture between begin() and end());
    // nullptr outside such a pass.
    static DrawList* currentTarget();
    static void pushTarget(DrawList* list);
    static void popTarget();

private:
    void addMarker(Command::Kind kind);
    std::vector<NodeEntry> _nodes;
    std::vector<Command> _commands;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    int _hidden = 0;
};

}  // namespace engine
