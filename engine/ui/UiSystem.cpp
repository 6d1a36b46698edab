/*
 * Flattens the canvas trees into one back-to-front node list, which drawing walks forwards and hit
 * testing backwards. Each node starts as a copy of its parent's, gets its own box and transform in
 * ChildNode, then its alpha, blocking and clipping in Decorate. HitTest and BuildDrawList rebuild
 * the list first, while ScreenToLocal and ScreenCorners work out a single ancestor chain. Presses
 * are kept by pointer id from down to up or cancel, and their handlers are held through handles
 * that are checked before use.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/MathUtil.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingText.h"
#include "engine/ui/Font.h"
#include "engine/ui/Graphics.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/TouchControlView.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace Engine {

uint32_t UiDrawList::TextureIndex(const std::string& path) {
    if (path.empty()) return WhiteTexture;
    // Starts past the two reserved slots, so a sprite path can never resolve to the font atlas
    // entry.
    for (size_t i = 2; i < textures.size(); ++i)
        if (textures[i] == path) return static_cast<uint32_t>(i);
    textures.push_back(path);
    return static_cast<uint32_t>(textures.size() - 1);
}

namespace {

glm::mat3 Translate(glm::vec2 t) {
    glm::mat3 m(1.0f);
    m[2] = glm::vec3(t, 1.0f);
    return m;
}
// The scale is applied before the rotation, and positive degrees turn counterclockwise: 90 degrees
// with scale (2, 1) takes (1, 0) to (0, 2).
glm::mat3 RotateScale(float degrees, glm::vec2 s) {
    const float r = degrees * Deg2Rad;
    const float c = std::cos(r), sn = std::sin(r);
    glm::mat3 m(1.0f);
    m[0] = glm::vec3(c * s.x, sn * s.x, 0.0f);
    m[1] = glm::vec3(-sn * s.y, c * s.y, 0.0f);
    return m;
}
glm::vec2 Apply(const glm::mat3& m, glm::vec2 p) {
    const glm::vec3 r = m * glm::vec3(p, 1.0f);
    return {r.x, r.y};
}
std::array<glm::vec2, 4> Corners(const glm::mat3& m, glm::vec2 a, glm::vec2 b) {
    return {Apply(m, a), Apply(m, {b.x, a.y}), Apply(m, b), Apply(m, {a.x, b.y})};
}

// Returns the first enabled component of the type, so a disabled one placed earlier on the object
// does not hide a live one behind it.
template <class T>
T* Live(const GameObject& o) {
    for (const auto& c : o.Components())
        if (auto* t = ComponentAs<T>(c.get()); t && t->IsActiveAndEnabled()) return t;
    return nullptr;
}

bool UnderCanvas(const GameObject& o) {
    for (const GameObject* p = o.Parent(); p; p = p->Parent())
        if (p->GetComponent<Canvas>()) return true;
    return false;
}

}  // namespace

UiSystem& UiSystem::Of(World& world) { return world.GetOrAddSystem<UiSystem>(); }

void UiSystem::SetScreenSize(glm::vec2 pixels) {
    // An unusable size, such as 0 by 0, leaves the previous one in force.
    if (std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x >= 1.0f && pixels.y >= 1.0f) screen = pixels;
}

Font& UiSystem::GetFont() const { return font ? *font : Font::Default(); }

void UiSystem::AddCanvas(Canvas& canvas) {
    for (const Handle<Canvas>& c : canvases)
        if (c.Get() == &canvas) return;
    canvases.emplace_back(&canvas);
}

void UiSystem::RemoveCanvas(Canvas& canvas) {
    // Also sweeps out handles whose canvas is already gone.
    std::erase_if(canvases, [&](const Handle<Canvas>& c) { return !c || c.Get() == &canvas; });
}

// The root box is in canvas units and the matrix scales it back to pixels: at factor 2 a 1280x720
// screen gives a 640x360 box.
UiSystem::Node UiSystem::CanvasNode(Canvas& canvas) const {
    const float sf = canvas.ScaleFactor(screen);
    glm::mat3 m(1.0f);
    m[0][0] = sf;
    m[1][1] = sf;
    return {&canvas.Owner(), m, {glm::vec2(0.0f), screen / sf}, 1.0f, true};
}

// Boxes are not relative to their parent's corner: all of them under one root share that canvas's
// unrotated units, and toScreen alone carries rotation and scale. An object without a rectangle,
// or with a nested canvas, keeps the parent's box.
UiSystem::Node UiSystem::ChildNode(GameObject& o, const Node& parent) const {
    Node n = parent;
    n.object = &o;
    if (auto* r = o.GetComponent<UiRect>(); r && !o.GetComponent<Canvas>()) {
        n.box = r->Compute(parent.box);
        const glm::vec2 pivot = n.box.min + n.box.Size() * r->pivot;
        const float angle = QuatToEuler(o.GetTransform().LocalRotation()).z;
        const Vec3 s = o.GetTransform().LocalScale();
        // Read right to left: move the pivot to the origin, turn and scale there, move it back.
        // Multiplying onto the parent's matrix makes children follow the rotation of everything
        // above them.
        if (angle != 0.0f || s.x != 1.0f || s.y != 1.0f)
            n.toScreen = parent.toScreen * Translate(pivot) * RotateScale(angle, {s.x, s.y}) * Translate(-pivot);
    }
    return n;
}

// Must run on a node before its children are derived from it, because they inherit the results.
// Alpha multiplies down the tree (0.5 under 0.5 gives 0.25), and once a group stops blocking, no
// group below can turn it on again.
void UiSystem::Decorate(Node& n) const {
    const GameObject& o = *n.object;
    if (auto* g = Live<CanvasGroup>(o)) {
        n.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        n.blocks = n.blocks && g->blocksRaycasts;
    }
    // An on-screen control whose picture is hidden still takes its touches.
    if (auto* v = Live<TouchControlView>(o); v && v->Hidden()) n.alpha = 0.0f;
    if (Live<RectMask>(o)) {
        // The clip is an upright screen rectangle, so a rotated mask clips to its bounding box: a
        // 100x100 pixel mask at 45 degrees lets through about 141x141. Intersecting with the
        // inherited clip keeps nested masks from widening it; masks that do not overlap leave min
        // above max, which DrawNode skips and HitTest can never match.
        const auto c = Corners(n.toScreen, n.box.min, n.box.max);
        glm::vec2 lo = c[0], hi = c[0];
        for (const glm::vec2& p : c) {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        n.clipMin = glm::max(n.clipMin, lo);
        n.clipMax = glm::min(n.clipMax, hi);
    }
}

std::vector<Canvas*> UiSystem::RootCanvases() {
    // Every live root canvas (a canvas with no canvas above it), in sort order then creation order.
    std::erase_if(canvases, [](const Handle<Canvas>& c) { return !c; });
    std::vector<Canvas*> roots;
    for (const Handle<Canvas>& h : canvases)
        if (Canvas* c = h.Get(); c && c->IsActiveAndEnabled() && !UnderCanvas(c->Owner())) roots.push_back(c);
    // The serial settles equal sort orders, so the result does not depend on the order in which
    // canvases were enabled.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortOrder != b->sortOrder) return a->sortOrder < b->sortOrder;
        return a->Owner().Serial() < b->Owner().Serial();
    });
    return roots;
}

void UiSystem::Layout() {
    nodes.clear();
    for (Canvas* canvas : RootCanvases()) {
        Node root = CanvasNode(*canvas);
        Decorate(root);
        Visit(root);
    }
}

// Stores a parent before its children and earlier siblings before later ones, which is what makes
// the list back to front. The argument must not be an element of nodes, since the recursion's
// push_back can move them; callers pass local copies.
void UiSystem::Visit(const Node& n) {
    nodes.push_back(n);
    for (GameObject* c : n.object->Children()) {
        if (!c->ActiveSelf()) continue;
        Node child = ChildNode(*c, n);
        Decorate(child);
        Visit(child);
    }
}

// Repeats the steps of Layout and Visit for one object, so a change to how nodes are derived there
// has to be made here too. It fails, leaving out untouched, when the object is inactive or has no
// live root canvas at or above it.
bool UiSystem::NodeOf(const GameObject& object, Node& out) const {
    if (!object.ActiveInHierarchy()) return false;
    // Only the chain from the root canvas down to the object is laid out.
    std::vector<GameObject*> chain;
    Canvas* root = nullptr;
    for (GameObject* o = const_cast<GameObject*>(&object); o; o = o->Parent()) {
        chain.push_back(o);
        if (auto* c = Live<Canvas>(*o); c && !UnderCanvas(*o)) {
            root = c;
            break;
        }
    }
    if (!root) return false;
    Node n = CanvasNode(*root);
    Decorate(n);
    // The last chain entry is the canvas object, already handled above, so this runs from the
    // entry below it down to the object at index 0. For the canvas itself it does not run at all.
    for (size_t i = chain.size() - 1; i-- > 0;) {
        n = ChildNode(*chain[i], n);
        Decorate(n);
    }
    out = n;
    return true;
}

bool UiSystem::IsHitTarget(const GameObject& o) const {
    if (auto* i = Live<Image>(o); i && i->raycastTarget) return true;
    if (auto* l = Live<Label>(o); l && l->raycastTarget) return true;
    return Live<PointerHandler>(o) != nullptr;
}

// Walks from the front, so the first match is the one drawn on top. The returned object is the one
// hit, which need not have a handler itself; HandlerFor finds that by climbing.
GameObject* UiSystem::HitTest(glm::vec2 p) {
    Layout();
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it) {
        if (!it->blocks || !IsHitTarget(*it->object)) continue;
        if (p.x < it->clipMin.x || p.y < it->clipMin.y || p.x > it->clipMax.x || p.y > it->clipMax.y) continue;
        // Taking the point into local units tests a rotated rectangle exactly, unlike the clip
        // test above, which uses an upright box.
        const glm::mat3 inv = glm::inverse(it->toScreen);
        if (it->box.Contains(Apply(inv, p))) return it->object;
    }
    return nullptr;
}

bool UiSystem::ScreenToLocal(const GameObject& object, glm::vec2 p, glm::vec2& local, UiBox& box) {
    Node n;
    if (!NodeOf(object, n)) return false;
    local = Apply(glm::inverse(n.toScreen), p);
    box = n.box;
    return true;
}

bool UiSystem::ScreenCorners(const GameObject& object, std::array<glm::vec2, 4>& corners) {
    Node n;
    if (!NodeOf(object, n)) return false;
    corners = Corners(n.toScreen, n.box.min, n.box.max);
    return true;
}

// Picks the nearest live handler at or above the hit object that takes this kind of event, so a
// press on a child picture reaches the handler of its parent. Within one object, component order
// decides.
PointerHandler* UiSystem::HandlerFor(GameObject* hit, uint8_t kind) const {
    for (GameObject* o = hit; o; o = o->Parent())
        for (const auto& c : o->Components())
            if (auto* h = ComponentAs<PointerHandler>(c.get()); h && h->IsActiveAndEnabled() && h->Takes(kind))
                return h;
    return nullptr;
}

void UiSystem::PointerDown(int id, glm::vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    // A repeated press with the same id first ends the old one, so its handler still gets its
    // OnPointerUp.
    if (pointers.count(id)) PointerCancel(id);
    GameObject* hit = HitTest(position);
    // Recorded even when nothing was hit; the empty handles then make later moves and the release
    // do nothing.
    Pointer& p = pointers[id];
    p.pressPosition = p.lastPosition = position;
    if (!hit) return;
    // Each kind is resolved on its own, so one press may click an inner object and drag an outer
    // one. The choice is fixed here: later moves go to this drag handler wherever the pointer is.
    p.down = HandlerFor(hit, PointerEvents::Down);
    p.click = HandlerFor(hit, PointerEvents::Click);
    p.drag = HandlerFor(hit, PointerEvents::Drag);
    const PointerEventData e{id, position, glm::vec2(0.0f), position, this};
    if (PointerHandler* h = p.down.Get(); h && h->IsActiveAndEnabled()) h->OnPointerDown(e);
}

void UiSystem::PointerMove(int id, glm::vec2 position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) return;
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    const glm::vec2 delta = position - it->second.lastPosition;
    it->second.lastPosition = position;
    const PointerEventData e{id, position, delta, it->second.pressPosition, this};
    PointerHandler* h = it->second.drag.Get();
    if (!h || !h->IsActiveAndEnabled()) return;
    if (!it->second.dragging) {
        // Measures the straight distance from the press, not the path travelled. With a threshold
        // of 10, three moves of 4 in one direction start the drag on the third, and its event
        // carries a delta of 4, not 12.
        if (glm::length(position - it->second.pressPosition) < dragThreshold) return;
        it->second.dragging = true;
        h->OnBeginDrag(e);
        h = it->second.drag.Get();
        if (!h || !h->IsActiveAndEnabled()) return;
    }
    h->OnDrag(e);
}

void UiSystem::PointerUp(int id, glm::vec2 position) {
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    // Copied and erased before any callback runs, so a handler that calls back into the system
    // finds this press already over.
    Pointer p = it->second;
    pointers.erase(it);
    // A release with an unusable position still has to end the press, so it falls back to the last
    // known one.
    if (!std::isfinite(position.x) || !std::isfinite(position.y)) position = p.lastPosition;
    const PointerEventData e{id, position, position - p.lastPosition, p.pressPosition, this};
    if (PointerHandler* h = p.down.Get(); h && h->IsActiveAndEnabled()) h->OnPointerUp(e);
    if (PointerHandler* h = p.click.Get(); h && h->IsActiveAndEnabled()) {
        // A click needs the release to resolve to the same handler as the press. The test runs
        // after OnPointerUp and so sees any layout change made there. Having dragged does not
        // prevent the click, which arrives before OnEndDrag.
        if (HandlerFor(HitTest(position), PointerEvents::Click) == h) h->OnPointerClick(e);
    }
    if (p.dragging)
        if (PointerHandler* h = p.drag.Get(); h && h->IsActiveAndEnabled()) h->OnEndDrag(e);
}

// The pressed handler still receives OnPointerUp, and OnEndDrag if a drag had begun, both at the
// last known position, so it can leave its pressed state. An unknown id is ignored.
void UiSystem::PointerCancel(int id) {
    auto it = pointers.find(id);
    if (it == pointers.end()) return;
    Pointer p = it->second;
    pointers.erase(it);
    const PointerEventData e{id, p.lastPosition, glm::vec2(0.0f), p.pressPosition, this};
    if (PointerHandler* h = p.down.Get(); h && h->IsActiveAndEnabled()) h->OnPointerUp(e);
    if (p.dragging)
        if (PointerHandler* h = p.drag.Get(); h && h->IsActiveAndEnabled()) h->OnEndDrag(e);
}

void UiSystem::FeedTouches(const std::vector<Touch>& touches) {
    for (const Touch& t : touches) {
        switch (t.phase) {
            case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
            case TouchPhase::Moved: PointerMove(t.fingerId, t.position); break;
            case TouchPhase::Ended: PointerUp(t.fingerId, t.position); break;
            case TouchPhase::Canceled: PointerCancel(t.fingerId); break;
            case TouchPhase::Stationary: break;
        }
    }
}

bool UiSystem::BlocksTouchAt(glm::vec2 p) {
    GameObject* hit = HitTest(p);
    if (!hit) return false;
    // The control may sit anywhere above the object hit, so the whole parent chain is searched.
    for (GameObject* o = hit; o; o = o->Parent())
        if (Live<TouchControlView>(*o)) return false;
    return true;
}

void UiSystem::DrawNode(const Node& n, UiDrawList& list) {
    const GameObject& o = *n.object;
    if (n.clipMin.x >= n.clipMax.x || n.clipMin.y >= n.clipMax.y) return;  // masked away entirely
    if (auto* img = Live<Image>(o)) {
        Sprite sprite = img->sprite;
        Color color = img->color;
        if (auto* b = Live<Button>(o)) {
            // Applies only to a button on the same object as the image; one on a parent does not
            // tint this picture.
            sprite = b->CurrentSprite(img->sprite);
            color *= b->CurrentTint();
        }
        color.a *= n.alpha;
        UiBox box = n.box;
        glm::vec2 uv0 = sprite.uvMin, uv1 = sprite.uvMax;
        if (img->filled) {
            const float f = std::isfinite(img->fillAmount) ? std::clamp(img->fillAmount, 0.0f, 1.0f) : 0.0f;
            // Box and texture are cut by the same fraction from the left, so the picture is
            // cropped, not squeezed: at 0.25 a 200 wide box becomes 50 and a 0 to 1 u range ends
            // at 0.25. A non-finite amount counts as 0 and draws nothing.
            box.max.x = box.min.x + box.Size().x * f;
            uv1.x = uv0.x + (uv1.x - uv0.x) * f;
        }
        if (color.a > 0.0f && box.Size().x > 0.0f && box.Size().y > 0.0f) {
            UiQuad q;
            q.corners = Corners(n.toScreen, box.min, box.max);
            // Corners start at the bottom while texture rows run down, so the lower corners take
            // the larger v.
            q.uv = {glm::vec2(uv0.x, uv1.y), glm::vec2(uv1.x, uv1.y), glm::vec2(uv1.x, uv0.y), uv0};
            q.color = color;
            q.texture = list.TextureIndex(sprite.texture);
            q.clipMin = n.clipMin;
            q.clipMax = n.clipMax;
            list.quads.push_back(q);
        }
    }
    // The length of the x axis is how many pixels one unit covers, whatever the rotation. The
    // lower bound keeps a zero scale from passing 0 to the text layout.
    const float ppu = std::max(1e-3f, glm::length(glm::vec2(n.toScreen[0])));
    auto text = [&](const std::string& s, const TextStyle& style, const UiBox& box, Color color) {
        if (s.empty()) return;
        const TextLayoutResult r = LayoutText(GetFont(), s, style, box.min, box.max);
        // Counted before the alpha test, so missing glyphs are reported for fully transparent text
        // as well.
        list.missingGlyphs += static_cast<int>(r.missing.size());
        if (color.a <= 0.0f) return;
        for (const GlyphQuad& g : r.glyphs) {
            UiQuad q;
            q.corners = Corners(n.toScreen, g.min, g.max);
            // Texel coordinates for now; divided by the atlas size once every glyph of the list exists.
            const glm::vec2 a(g.atlasMin), b(g.atlasMin + g.atlasSize);
            q.uv = {glm::vec2(a.x, b.y), b, glm::vec2(b.x, a.y), a};
            q.color = color;
            q.texture = UiDrawList::FontAtlasTexture;
            q.clipMin = n.clipMin;
            q.clipMax = n.clipMax;
            list.quads.push_back(q);
        }
    };
    if (auto* l = Live<Label>(o)) {
        Color c = l->color;
        c.a *= n.alpha;
        text(l->text, {l->fontSize, ppu, l->alignment, l->wrap, l->lineSpacing}, n.box, c);
    }
    if (auto* f = Live<FloatingText>(o)) {
        const auto& msgs = f->Messages();
        const float lineHeight = f->fontSize * 1.2f;
        for (size_t i = 0; i < msgs.size(); ++i) {
            const auto& m = msgs[i];
            // Stacks the messages so that the last one has no offset and each earlier one starts a
            // line lower. With three messages at font size 20 the offsets are -48, -24 and 0,
            // before each one's rise by age is added.
            const float below = static_cast<float>(msgs.size() - 1 - i) * lineHeight;
            const float rise = f->riseSpeed * m.age;
            UiBox box = n.box;
            box.min.y += rise - below;
            box.max.y += rise - below;
            Color c = m.color;
            c.a *= n.alpha * f->Opacity(m);
            text(m.text, {f->fontSize, ppu, TextAlignment::MiddleCenter, false, 1.0f}, box, c);
        }
    }
}

UiDrawList UiSystem::BuildDrawList() {
    Layout();
    UiDrawList list;
    for (const Node& n : nodes) DrawNode(n, list);
    const Font& f = GetFont();
    // Height and version are read only after every node is drawn, because laying out text can add
    // glyphs. Texel row 64 is v 0.125 in an atlas 512 high but 0.0625 in one 1024 high, so
    // dividing earlier could mix two scales in one list.
    const glm::vec2 atlasSize(static_cast<float>(Font::AtlasWidth), static_cast<float>(f.AtlasHeight()));
    for (UiQuad& q : list.quads)
        if (q.texture == UiDrawList::FontAtlasTexture)
            for (glm::vec2& uv : q.uv) uv /= atlasSize;
    list.fontAtlasVersion = f.Version();
    return list;
}

}  // namespace Engine
