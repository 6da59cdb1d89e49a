/*
 * Draws world text and UI canvases through ImGui draw lists and turns pointer events into clicks,
 * slider values and text focus. drawCanvases walks the object trees and records hit rectangles in
 * drawing order; pointer() and the next frame's hover test search that list from its end. Text
 * typed during the walk waits in a queue until applyTextEdits hands it to the fields. prepareFonts
 * has to run before anything draws text, because pickFont chooses among the fonts it loaded.
 */
#include "platform/render/UiRenderer.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/log/Log.h"
#include "platform/object/GameObject.h"
#include "platform/render/Icons.h"
#include "platform/render/SceneRenderer.h"
#include "platform/scene/Camera.h"
#include "platform/ui/UiStyle.h"
#include "platform/ui/Widgets.h"

namespace sg {

namespace {

constexpr const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// Sizes before prepareFonts multiplies them by the font scale. Both lists must stay in ascending
// order, since pickFont takes the first size that is large enough.
constexpr float kRegularSizes[4] = {18, 26, 36, 52};
constexpr float kBoldSizes[3] = {26, 36, 52};
// Latin-1, dashes and quotes, the euro sign, arrows, stars, check marks.
const ImWchar kGlyphRanges[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC,
                                0x2190, 0x2193, 0x2605, 0x2606, 0x2713, 0x2717, 0};

constexpr Color kAccent = Color::rgb(255, 176, 59);
constexpr Color kDarkText = Color::rgb(34, 38, 50);
constexpr Color kDisabledGrey = Color::rgb(140, 142, 150);
// Distance from one line's top to the next, as a multiple of the text size.
constexpr float kLineSpacing = 1.16f;

// `alpha` multiplies the colour's own alpha. Clamping comes first because IM_COL32 packs the bytes
// with shifts, and a value above 255 would spill into the neighbouring channel.
ImU32 toU32(Color c, float alpha = 1.0f) {
    auto b = [](float v) { return static_cast<int>(std::lround(clamp01(v) * 255.0f)); };
    return IM_COL32(b(c.r), b(c.g), b(c.b), b(c.a * alpha));
}

ImVec2 v2(float x, float y) {
    return {x, y};
}

// Compares the exact class: an object of a class derived from T gives null here, even though a
// cast would be possible.
template <class T>
T* as(Component& c) {
    return &c.classInfo() == &T::staticClass() ? static_cast<T*>(&c) : nullptr;
}

/// Keeps the text field within its character limit while the player types.
int limitCallback(ImGuiInputTextCallbackData* data) {
    if (data->EventFlag != ImGuiInputTextFlags_CallbackEdit) return 0;
    // UserData points at a local of drawInputField, which outlives the InputText call that runs
    // this callback.
    int limit = *static_cast<const int*>(data->UserData);
    // A limit of zero or less means unlimited.
    if (limit <= 0) return 0;
    int count = 0;
    for (int i = 0; i < data->BufTextLen; ++i) {
        // Counts code points, not bytes. The limit is tested at a lead byte before that byte is
        // counted, so the cut cannot split a character: with limit 3, "abécd" counts a, b and é
        // (two bytes), then deletes from byte 4 and leaves "abé".
        if ((static_cast<unsigned char>(data->Buf[i]) & 0xC0) == 0x80) continue;
        if (count == limit) {
            data->DeleteChars(i, data->BufTextLen - i);
            break;
        }
        ++count;
    }
    return 0;
}

}  // namespace

UiRenderer::UiRenderer() {
    // m_hits and m_building trade places after each walk, so both get the same room.
    m_hits.reserve(256);
    m_building.reserve(256);
    m_drawnTexts.reserve(256);
    m_lines.reserve(32);
}

UiRenderer::~UiRenderer() = default;

// ---- fonts --------------------------------------------------------------------------------

bool UiRenderer::prepareFonts(float height) {
    float scale = clampf(height / kUIReferenceHeight, 0.5f, 4.0f);
    // Rebuilding the atlas is slow, so small changes of window height keep it. With fonts made for
    // scale 1.5, a scale of 1.6 (7% more) changes nothing, while 1.7 (13% more) rebuilds.
    if (m_fontScale > 0 && std::fabs(scale / m_fontScale - 1.0f) < 0.12f) return false;
    ImGuiIO& io = ImGui::GetIO();
    // Clear() destroys the loaded fonts, so the pointers in m_regular and m_bold are stale until
    // the loops below have refilled both arrays.
    io.Fonts->Clear();
    // Only as tall as the glyphs need: the texture is kept in memory for the whole run.
    io.Fonts->Flags |= ImFontAtlasFlags_NoPowerOfTwoHeight;
    // With an error code, exists() reports a failure as false instead of throwing.
    std::error_code ec;
    bool haveRegular = std::filesystem::exists(kFontRegular, ec);
    bool haveBold = std::filesystem::exists(kFontBold, ec);
    if (!haveRegular)
        log::warn(std::string("UI font missing (") + kFontRegular + "), using ImGui's");
    // ImGui's built-in font is added at most once, on the first load that fails, and shared by the
    // slots that need it.
    ImFont* fallback = nullptr;
    auto load = [&](const char* path, bool have, float size) -> ImFont* {
        if (have) {
            ImFontConfig cfg;
            // Small glyphs gain the most from extra horizontal samples; larger ones do without,
            // which saves atlas space.
            cfg.OversampleH = size < 30 ? 2 : 1;
            cfg.OversampleV = 1;
            cfg.PixelSnapH = false;
            if (ImFont* f = io.Fonts->AddFontFromFileTTF(path, size, &cfg, kGlyphRanges)) return f;
        }
        if (!fallback) fallback = io.Fonts->AddFontDefault();
        return fallback;
    };
    for (int i = 0; i < 4; ++i)
        m_regular[i] = load(kFontRegular, haveRegular, kRegularSizes[i] * scale);
    for (int i = 0; i < 3; ++i) m_bold[i] = load(kFontBold, haveBold, kBoldSizes[i] * scale);
    // Rasterises the fonts added above. It has to follow the last of them, and the texture's size
    // is known only afterwards.
    io.Fonts->Build();
    log::debug("UI fonts: atlas " + std::to_string(io.Fonts->TexWidth) + " x " +
               std::to_string(io.Fonts->TexHeight));
    io.FontDefault = m_regular[1];
    m_fontScale = scale;
    // True tells the caller that the atlas has changed, so a texture made from the previous one no
    // longer matches the glyph coordinates.
    return true;
}

ImFont* UiRenderer::pickFont(float px, bool bold) const {
    // The smallest loaded size that is not much smaller than asked (scaling down stays sharp).
    ImFont* const* fonts = bold ? m_bold : m_regular;
    int n = bold ? 3 : 4;
    // A font may be enlarged by up to about 9%. At font scale 1, regular text of 28 px needs at
    // least 25.8 and gets the 26 px font; text of 30 px needs 27.6 and gets the 36 px one.
    for (int i = 0; i < n; ++i)
        if (fonts[i] && fonts[i]->FontSize >= px * 0.92f) return fonts[i];
    // Larger than the biggest size: that font is enlarged as far as needed.
    return fonts[n - 1];
}

// ---- world text ---------------------------------------------------------------------------

void UiRenderer::drawWorldText(const FrameScene& scene, const Camera& camera, Vec2 size) {
    if (scene.texts.empty() || size.y < 1) return;
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    const GameObject* co = camera.gameObject();
    Vec3 eye = co ? co->position() : Vec3{};
    float tanHalf = std::tan(camera.fieldOfView * kDeg2Rad * 0.5f);
    // AddText drops glyphs that lie outside its clip rectangle. The text is first laid out around
    // the screen's corner, not where it will end up, so the rectangle must be too large to drop
    // anything.
    const ImVec4 noClip(-1e9f, -1e9f, 1e9f, 1e9f);
    m_occluders.collect(scene);
    for (const auto& t : scene.texts) {
        if (dot(t.forward, eye - t.position) <= 0) continue;  // seen from behind
        Vec3 sp = camera.worldToScreenPoint(t.position, size);
        if (sp.z <= camera.nearClip) continue;
        // Perspective size of the text: a height of 0.2 at depth 5 with a 60 degree field of view
        // on a 1080 px tall screen gives 0.2 * 1080 / (2 * 0.577 * 5), about 37 px.
        float px = t.height * size.y / (2.0f * tanHalf * sp.z);
        // Text too small to read is skipped before the occlusion test, which goes through the
        // collected boxes.
        if (px < 3.0f) continue;
        if (m_occluders.hides(eye, t.position)) continue;  // behind a wall, a shelf, a counter
        // Lay the text out in font pixels, then place every vertex on the text's plane in the
        // world and project it, so the text turns and shrinks with the board it stands on.
        float fontPx = std::min(px, kBoldSizes[2] * m_fontScale);
        ImFont* font = pickFont(fontPx, true);
        const char* b = t.text->c_str();
        const char* e = b + t.text->size();
        ImVec2 ts = font->CalcTextSizeA(fontPx, FLT_MAX, 0.0f, b, e);
        // fontPx stops at the largest bold font, and k makes up for it: text of height 0.2 seen at
        // 104 px but laid out at 52 px uses 0.2 / 52 per font pixel and still covers its full
        // height in the world.
        float k = t.height / fontPx;  // world units per font pixel
        Vec3 right = -t.right;        // reading direction for someone on the +z side
        // Layout coordinates start at the text's top left with v pointing down. Subtracting half
        // the size centres the text on t.position, and the swapped order for v turns it upwards.
        auto toWorld = [&](float u, float v) {
            return t.position + right * ((u - ts.x * 0.5f) * k) + t.up * ((ts.y * 0.5f - v) * k);
        };
        bool visible = true;
        const float cu[4] = {0, ts.x, 0, ts.x}, cv[4] = {0, 0, ts.y, ts.y};
        // A point at or behind the near plane has no usable projection, so a text with one such
        // corner is left out as a whole rather than clipped.
        for (int i = 0; i < 4 && visible; ++i)
            visible = camera.worldToScreenPoint(toWorld(cu[i], cv[i]), size).z > camera.nearClip;
        if (!visible) continue;
        // The background list may already hold other vertices; only those added by the AddText
        // below are moved.
        int first = dl->VtxBuffer.Size;
        dl->AddText(font, fontPx, ImVec2(0, 0), toU32(t.color), b, e, 0.0f, &noClip);
        for (int i = first; i < dl->VtxBuffer.Size; ++i) {
            ImDrawVert& v = dl->VtxBuffer[i];
            Vec3 s = camera.worldToScreenPoint(toWorld(v.pos.x, v.pos.y), size);
            v.pos = ImVec2(s.x, s.y);
        }
    }
}

// ---- canvases -----------------------------------------------------------------------------

void UiRenderer::drawCanvases(const FrameScene& scene, Vec2 size) {
    m_screen = size;
    m_scale = size.y / kUIReferenceHeight;
    // This frame's rectangles do not exist yet, so hovering is judged by those of the previous
    // walk. The target is null for a plain panel or a widget that is gone.
    m_hovered = nullptr;
    if (m_mouseInside) {
        int i = ui::topmostAt(m_hits, m_mouse);
        if (i >= 0) m_hovered = m_hits[static_cast<size_t>(i)].target.get();
    }
    // drawInputField sets this again when it meets the field being edited.
    m_activeSeen = false;
    // A focus request expires if no field takes it. A press sets the count to 3, so the request is
    // live during the next two walks (counts 2 and 1) and is dropped at the start of the third.
    if (m_focusFrames > 0 && --m_focusFrames == 0) m_focusRequest = nullptr;

    // A bare window over the whole screen, without padding or border, gives the canvases a draw
    // list and gives ImGui's text input a window to live in. It stays behind other windows when
    // clicked.
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(size.x, size.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                   ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoBringToFrontOnFocus |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav |
                                   ImGuiWindowFlags_NoScrollWithMouse;
    ImGui::Begin("##sg_ui", nullptr, flags);
    m_list = ImGui::GetWindowDrawList();
    m_building.clear();
    m_drawnTexts.clear();
    Rect screen{0, 0, size.x, size.y};
    // Canvases are drawn in list order, so a later one covers the earlier ones and also wins the
    // hit test.
    for (const auto& c : scene.canvases) drawNode(*c.object, screen, Inherited{});
    ImGui::End();
    ImGui::PopStyleVar(2);
    // The list belongs to the window; the drawing helpers may use it only between Begin and End.
    m_list = nullptr;
    // The new rectangles take effect here, all at once. Until then m_hits still describes the
    // previous frame, and the old vector is kept for its memory.
    std::swap(m_hits, m_building);
    if (!m_activeSeen) m_activeField = nullptr;  // its panel closed while editing

    // Held presses follow their widget; a widget that is gone lets go.
    for (size_t i = 0; i < m_captures.size();) {
        bool found = false;
        for (const HitItem& h : m_hits)
            if (h.target == m_captures[i].target) {
                // The layout may have moved since the press; a slider being dragged keeps using
                // its current rectangle.
                m_captures[i].rect = h.targetRect;
                found = true;
                break;
            }
        if (found) {
            ++i;
        } else {
            // The press is dropped without a click or a slider release. `i` stays put, because the
            // next capture has moved into this slot.
            m_captures.erase(m_captures.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

// Draws one object and then its children. `in` carries down the nearest enclosing button, slider
// or field and the vertical shift of a button's face; it is passed by value, so siblings do not
// affect each other.
void UiRenderer::drawNode(GameObject& o, Rect parentRect, Inherited in) {
    if (!o.activeInHierarchy()) return;
    UIRect* rc = nullptr;
    Image* img = nullptr;
    Text* txt = nullptr;
    Button* btn = nullptr;
    Slider* sld = nullptr;
    InputField* fld = nullptr;
    bool isCanvas = false;
    for (const auto& cp : o.components()) {
        Component& c = *cp;
        if (auto* r = as<UIRect>(c)) rc = r;  // layout applies even when disabled
        if (!c.enabled()) continue;
        // When an object has two enabled components of the same class, the last one is used.
        if (auto* p = as<Image>(c))
            img = p;
        else if (auto* t = as<Text>(c))
            txt = t;
        else if (auto* bt = as<Button>(c))
            btn = bt;
        else if (auto* s = as<Slider>(c))
            sld = s;
        else if (auto* f = as<InputField>(c))
            fld = f;
        else if (as<Canvas>(c))
            isCanvas = true;
    }

    Rect r = ui::childRect(parentRect, rc, m_scale);
    // An object acts as one widget at most: a button comes before a slider, a slider before an
    // input field.
    Component* own = btn   ? static_cast<Component*>(btn)
                     : sld ? static_cast<Component*>(sld)
                           : static_cast<Component*>(fld);
    if (own) {
        // Set before the hit entry is made, so the widget's own entry names itself. Descendants
        // inherit it until one of them is a widget of its own.
        in.interactive = own;
        in.interactiveRect = r;
    }
    // Everything visible that could be pressed blocks the world behind it; presses on a
    // button's label or icon count for the button.
    if ((img && img->raycastTarget && img->color.a >= 0.02f) || own)
        m_building.push_back({r, Ref<Component>(in.interactive), in.interactiveRect});

    bool hovered = own && m_hovered == own;
    bool pressed = own && isPressed(own);
    // Only the drawing is shifted. The hit entry above uses r, so the area that reacts does not
    // move with the pressed face.
    Rect dr{r.x, r.y + in.shiftY, r.w, r.h};
    float lip = (btn && img && img->icon.empty() && r.h >= 24.0f) ? std::round(3.0f * m_scale) : 0;
    Inherited down = in;
    // The label and children follow the middle of the button's face. With a lip of 3 the face is 3
    // px shorter than the button: at rest its centre lies 1.5 px above the button's, and pressed
    // 1.5 px below.
    if (lip > 0) down.shiftY += pressed ? lip * 0.5f : -lip * 0.5f;

    if (img) {
        // Shadows go to nearly opaque panels of at least 150 x 100 reference units that do not
        // fill the screen. At scale 1.5 that is 33750 square pixels; the shape does not matter.
        bool bigPanel = !btn && img->color.a >= 0.85f &&
                        r.w * r.h >= 150.0f * 100.0f * m_scale * m_scale &&
                        (r.w < m_screen.x - 1 || r.h < m_screen.y - 1);
        drawImage(*img, dr, btn, hovered, pressed, bigPanel);
    }
    if (sld) drawSlider(*sld, dr, hovered, pressed);
    if (fld) drawInputField(*fld, dr, img, hovered);
    if (txt) {
        // Finds the button for a text on the button's own object as well as for a label further
        // down, so both fade when it is disabled.
        Button* inButton = in.interactive ? as<Button>(*in.interactive) : nullptr;
        Rect tr{r.x, r.y + down.shiftY, r.w, r.h};
        Color tc = txt->color;
        if (inButton && !inButton->interactable) tc.a *= 0.6f;
        DrawnText drawn = drawText(txt->text, tr, txt->fontSize * m_scale, tc, txt->align,
                                   txt->wrap, inButton || txt->fontSize >= 34.0f);
        // Recorded even when drawText had nothing to draw; the sizes are then zero.
        drawn.text = txt;
        m_drawnTexts.push_back(drawn);
    }

    // Children of a canvas, or of an object without a UIRect, are placed on the whole screen.
    Rect childParent = (isCanvas || !rc) ? Rect{0, 0, m_screen.x, m_screen.y} : r;
    // Children come after their parent's own parts, so they lie on top and are found first by the
    // hit test.
    for (const auto& child : o.children()) {
        // A canvas inside another one is drawn in its own turn from the frame's canvas list.
        bool nestedCanvas = false;
        for (const auto& cp : child->components())
            if (cp->enabled() && as<Canvas>(*cp)) nestedCanvas = true;
        if (!nestedCanvas) drawNode(*child, childParent, down);
    }
    // Last, so that no child covers the ring.
    if (&o == ui::focused()) {
        const float radius =
            img ? std::min(img->cornerRadius * m_scale, std::min(r.w, r.h) * 0.5f) : 8.0f * m_scale;
        focusRing(dr, radius);
    }
}

// Draws an image in one of several forms: icon, progress bar, raised button, flat button with an
// outline, or plain panel. The first that applies returns, so the order of the tests decides.
void UiRenderer::drawImage(const Image& img, Rect r, const Button* btn, bool hovered, bool pressed,
                           bool panelShadow) {
    if (r.w < 0.5f || r.h < 0.5f) return;
    Color c = img.color;
    const bool contrast = ui::style().highContrast && img.icon.empty();
    if (contrast && !btn) c = highContrastPanel(c, r);
    // Disabled wins over pressed, and pressed over hovered; the tints do not add up.
    if (btn) {
        if (!btn->interactable) {
            c = ui::Tint::mix(c, kDisabledGrey, 0.6f);
            c.a *= 0.85f;
        } else if (pressed) {
            c = ui::Tint::darken(c, 0.12f);
        } else if (hovered) {
            c = ui::Tint::lighten(c, 0.12f);
        }
    }
    // When the icon cannot be drawn, the image falls through to an ordinary rectangle.
    if (!img.icon.empty() && icons::draw(m_list, img.icon, r, c, &m_corners)) return;

    // At most half the shorter side: a 120 x 40 button with a large corner radius ends in half
    // circles of 20.
    float radius = std::min(img.cornerRadius * m_scale, std::min(r.w, r.h) * 0.5f);
    ImVec2 a = v2(r.x, r.y), b = v2(r.x + r.w, r.y + r.h);
    if (img.filled) {
        Color track = ui::Tint::darken(c, 0.62f);
        // Keeps the empty part of a bar visible behind a faint colour: alpha 0.2 gives 0.55 * 0.9,
        // about 0.5, and alpha 1 gives 0.9.
        track.a = std::max(c.a, 0.55f) * 0.9f;
        m_corners.fillRect(*m_list, a, b, toU32(track), radius);
        // A short fill gets a smaller radius, since corners cannot be wider than half of it.
        float fw = r.w * img.fillAmount();
        if (fw >= 0.5f)
            m_corners.fillRect(*m_list, a, v2(r.x + fw, b.y), toU32(c),
                               std::min(radius, fw * 0.5f));
        return;
    }
    // Very low buttons, or a scale so small that the lip rounds to zero, stay flat.
    float lip = (btn && r.h >= 24.0f) ? std::round(3.0f * m_scale) : 0.0f;
    if (lip > 0) {
        // A pill with a darker lip underneath; pressing pushes the face down onto it.
        m_corners.fillRect(*m_list, a, b, toU32(ui::Tint::darken(c, 0.3f)), radius);
        // The face keeps its height of r.h - lip and slides down by the lip, so its lower edge
        // then meets the button's and hides the darker layer.
        float top = pressed ? r.y + lip : r.y;
        m_corners.fillRect(*m_list, v2(r.x, top), v2(b.x, top + r.h - lip), toU32(c), radius);
        if (c.a > 0.5f && !pressed && ui::Tint::luminance(c) > 0.3f) {
            Color shine{1, 1, 1, 0.08f};
            m_corners.fillRect(*m_list, v2(r.x + radius * 0.5f, top + 2.0f * m_scale),
                               v2(b.x - radius * 0.5f, top + (r.h - lip) * 0.42f), toU32(shine),
                               radius * 0.8f);
        }
        if (contrast) outline(r, radius, c);
        return;
    }
    // Reached only by buttons without a lip; the raised ones got their outline above.
    if (contrast && btn) {
        m_corners.fillRect(*m_list, a, b, toU32(c), radius);
        outline(r, radius, c);
        return;
    }
    if (panelShadow) {
        // Two see-through layers, the wide faint one first, reach further below the panel than
        // above it, which makes the edge look soft and lit from the top.
        float s = m_scale;
        m_corners.fillRect(*m_list, v2(a.x - 2 * s, a.y + 2 * s), v2(b.x + 2 * s, b.y + 8 * s),
                           IM_COL32(0, 0, 0, 22), radius + 4 * s);
        m_corners.fillRect(*m_list, v2(a.x - 1 * s, a.y + 1 * s), v2(b.x + 1 * s, b.y + 4 * s),
                           IM_COL32(0, 0, 0, 40), radius + 2 * s);
    }
    m_corners.fillRect(*m_list, a, b, toU32(c), radius);
}

Color UiRenderer::highContrastPanel(Color c, Rect r) const {
    // Dims over the whole screen stay as they are; other see-through dark panels become solid.
    const bool wholeScreen = r.w >= m_screen.x - 1 && r.h >= m_screen.y - 1;
    // Faint, light and whole-screen colours are returned unchanged. A dark panel of grey 0.2 with
    // alpha 0.6 becomes grey 0.11 with alpha 0.97.
    if (wholeScreen || c.a < 0.3f || ui::Tint::luminance(c) > 0.35f) return c;
    Color d = ui::Tint::darken(c, 0.45f);
    d.a = std::max(c.a, 0.97f);
    return d;
}

Color UiRenderer::highContrastText(Color c) {
    // Grey text (captions, hints) becomes white or black; coloured text keeps its colour, which
    // says something (a wrong amount in red, the change due in amber).
    const float grey = std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b});
    if (grey > 0.25f) return c;
    return ui::Tint::luminance(c) > 0.5f ? Color{1, 1, 1, c.a} : Color{0, 0, 0, c.a};
}

void UiRenderer::outline(Rect r, float radius, Color face) {
    const bool light = ui::Tint::luminance(face) > 0.6f;
    const float w = std::max(1.5f, 2.5f * m_scale);
    // The stroke is centred on its path, so the path is moved in by half the width to keep the
    // line inside the rectangle.
    m_list->AddRect(v2(r.x + w * 0.5f, r.y + w * 0.5f),
                    v2(r.x + r.w - w * 0.5f, r.y + r.h - w * 0.5f),
                    light ? IM_COL32(0, 0, 0, 255) : IM_COL32(255, 255, 255, 235), radius, 0, w);
}

void UiRenderer::focusRing(Rect r, float radius) {
    const float gap = 4.0f * m_scale, w = std::max(2.0f, 3.5f * m_scale);
    const ImVec2 a = v2(r.x - gap, r.y - gap), b = v2(r.x + r.w + gap, r.y + r.h + gap);
    // The dark ring is wider by one scaled pixel on either side and is drawn first, so the accent
    // ring keeps a dark edge and shows on light and dark backgrounds alike.
    m_list->AddRect(a, b, IM_COL32(20, 24, 34, 200), radius + gap, 0, w + 2.0f * m_scale);
    m_list->AddRect(a, b, toU32(kAccent), radius + gap, 0, w);
}

UiRenderer::DrawnText UiRenderer::drawText(const std::string& text, Rect r, float sizePx,
                                           Color color, int align, bool wrap, bool bold) {
    DrawnText drawn{{}, r, 0, 0, 0};
    if (text.empty() || sizePx < 1.0f || color.a <= 0.0f) return drawn;
    bool point = r.w < 1.0f;  // no width: the text stands centred on a point
    const ui::Style& style = ui::style();
    // The measuring function below replaces this. fitTextSize returns the size it tried last,
    // whether it fitted or not, so font, m_lines, height and drawn.width all belong to the
    // returned size.
    ImFont* font = pickFont(sizePx, bold);
    float height = 0;
    // The player's text size first, then smaller (down to 60% of the scene's size) until the
    // text fits its rectangle.
    // Text grown past the scene's size keeps a margin from its rectangle's sides (a label
    // fills its button's whole rectangle).
    const float margin = std::min(10.0f * m_scale, r.w * 0.06f);
    const float size = ui::fitTextSize(sizePx, style.textScale, [&](float px) {
        font = pickFont(px, bold);
        auto measure = [&](size_t b, size_t e) {
            return font->CalcTextSizeA(px, FLT_MAX, 0.0f, text.data() + b, text.data() + e).x;
        };
        // With a rectangle 200 px wide at scale 1 the margin is min(10, 12) = 10, so enlarged text
        // has 180 px; at the scene's size or below it may use all 200.
        const float room = px > sizePx * 1.001f ? r.w - 2.0f * margin : r.w;
        drawn.width = ui::layoutText(text, wrap && !point, room, measure, m_lines);
        float n = static_cast<float>(m_lines.size());
        // The last line adds no gap below it: three lines of 20 px take 20 * (1 + 2 * 1.16) = 66.4
        // px.
        height = px * (1.0f + (n - 1.0f) * kLineSpacing);
        // Half a pixel of slack absorbs rounding. Text on a point takes the first size tried. Text
        // too large even at the smallest size is still drawn and runs over its rectangle.
        return point || (height <= r.h + 0.5f && drawn.width <= room + 0.5f);
    });
    drawn.px = size;
    drawn.height = height;
    // Has to come before the shadow is chosen, because grey text may have turned white or black.
    if (style.highContrast) color = highContrastText(color);
    float y = r.y + (r.h - height) * 0.5f;
    bool shadow = ui::Tint::luminance(color) > 0.6f && color.a > 0.5f;
    ImU32 col = toU32(color);
    ImU32 shadowCol = IM_COL32(0, 0, 0, static_cast<int>(90 * color.a));
    // The offset grows with the text: at scale 1 it is 2 px for size 26 and 4 px for size 64, and
    // it does not fall below 1.
    float so = std::max(1.0f, std::round(1.5f * m_scale * size / 26.0f));
    for (const ui::TextLine& line : m_lines) {
        float x = r.x;
        // With align left at any other value the line starts at the left edge. Line widths leave
        // out trailing spaces, so these do not push a centred or right-aligned line aside.
        if (point || align == static_cast<int>(TextAlign::Center))
            x = r.x + (r.w - line.width) * 0.5f;
        else if (align == static_cast<int>(TextAlign::Right))
            x = r.x + r.w - line.width;
        // The lines hold byte offsets into `text`. m_lines is shared by all calls, so its contents
        // last only until the next text is laid out.
        const char* b = text.data() + line.begin;
        const char* e = text.data() + line.end;
        if (shadow && style.highContrast) {
            // A dark edge all round, so light text reads on any background.
            const ImU32 edge = IM_COL32(0, 0, 0, static_cast<int>(230 * color.a));
            for (const ImVec2 d : {v2(-so, 0), v2(so, 0), v2(0, -so), v2(0, so)})
                m_list->AddText(font, size, v2(x + d.x, y + d.y), edge, b, e);
        } else if (shadow) {
            m_list->AddText(font, size, v2(x, y + so), shadowCol, b, e);
        }
        m_list->AddText(font, size, v2(x, y), col, b, e);
        y += size * kLineSpacing;
    }
    return drawn;
}

void UiRenderer::drawSlider(Slider& s, Rect r, bool hovered, bool pressed) {
    if (r.w < 2 || r.h < 2) return;
    // applySlider uses the same geometry, so the knob's centre sits under the pointer that drags
    // it, except where the track ends.
    ui::SliderGeometry g = ui::sliderGeometry(r);
    float t = ui::sliderFraction(s.value(), s.minValue(), s.maxValue());
    float hx = g.x0 + (g.x1 - g.x0) * t;
    bool live = s.interactable;
    Color fill = live ? kAccent : kDisabledGrey;
    float th = g.trackHeight;
    ImVec2 ta = v2(r.x, g.centerY - th * 0.5f), tb = v2(r.x + r.w, g.centerY + th * 0.5f);
    m_corners.fillRect(*m_list, ta, tb, IM_COL32(20, 24, 34, 110), th * 0.5f);
    // The fill stops at the knob's centre, where the knob drawn later covers its round end.
    m_corners.fillRect(*m_list, ta, v2(hx, tb.y), toU32(fill), th * 0.5f);
    float hr = g.handleRadius * (pressed ? 1.0f : 0.92f);
    ImVec2 hc = v2(hx, g.centerY);
    m_corners.fillCircle(*m_list, v2(hc.x, hc.y + 2.0f * m_scale), hr, IM_COL32(0, 0, 0, 60));
    Color knob = hovered || pressed ? Color{1, 1, 1, 1} : Color::rgb(246, 246, 250);
    m_corners.fillCircle(*m_list, hc, hr, toU32(knob));
    // The ring is moved in by half its usual width so that it stays within the knob.
    m_list->AddCircle(hc, hr - 1.5f * m_scale, toU32(fill), 32, std::max(1.5f, 3.0f * m_scale));
}

// Only the field being edited, or about to be, becomes a real ImGui text input; the others are
// drawn as plain text at the same position, so nothing jumps when editing starts.
void UiRenderer::drawInputField(InputField& f, Rect r, const Image* background, bool hovered) {
    if (r.w < 2 || r.h < 2) return;
    bool active = m_activeField.get() == &f;
    float radius = std::min(10.0f * m_scale, r.h * 0.5f);
    ImVec2 a = v2(r.x, r.y), b = v2(r.x + r.w, r.y + r.h);
    Color bg = background ? background->color : Color{1, 1, 1, 1};
    // An Image on the same object has already been drawn as the background; without one the field
    // paints its own white box.
    if (!background) m_corners.fillRect(*m_list, a, b, toU32(bg), radius);
    Color border =
        active ? kAccent : (hovered ? Color::rgb(160, 166, 180) : Color::rgb(196, 200, 210));
    m_list->AddRect(a, b, toU32(border), radius, 0, (active ? 2.5f : 1.5f) * m_scale);

    // A nearly transparent background says little about what is behind it, so it gets dark text
    // like a light one.
    Color textColor = ui::Tint::luminance(bg) > 0.5f || bg.a < 0.3f ? kDarkText : Color{1, 1, 1, 1};
    if (!f.interactable) textColor.a *= 0.55f;
    float pad = 12.0f * m_scale;
    float size = f.fontSize * m_scale;
    ImFont* font = pickFont(size, false);
    // Keeps the text inside a low field. The font was picked for the wanted size and is scaled to
    // this one.
    size = std::min(size, r.h - 4.0f * m_scale);
    ImVec2 textPos = v2(r.x + pad, r.y + (r.h - size) * 0.5f);

    bool requested = m_focusRequest.get() == &f;
    if (f.interactable && f.isActiveAndEnabled() && (active || requested)) {
        // The fields share the label "##field"; the address gives each its own ImGui id.
        ImGui::PushID(&f);
        ImGui::SetCursorScreenPos(textPos);
        ImGui::PushFont(font);
        // The scale belongs to the window, not to the font, so it must be set back to 1 below or
        // it would affect later widgets.
        ImGui::SetWindowFontScale(size / font->FontSize);
        ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(0, 0));
        ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 0.0f);
        ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_FrameBgHovered, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(0, 0, 0, 0));
        ImGui::PushStyleColor(ImGuiCol_Text, toU32(textColor));
        ImGui::PushStyleColor(ImGuiCol_TextDisabled, toU32(textColor, 0.45f));
        ImGui::PushStyleColor(ImGuiCol_TextSelectedBg, toU32(kAccent, 0.4f));
        ImGui::PushItemWidth(std::max(1.0f, r.w - 2.0f * pad));
        // Gives focus to the next widget submitted, so it must stay ahead of the InputText call.
        // Without it the field becomes active only through ImGui's own input handling.
        if (requested && m_focusByCode && !active) ImGui::SetKeyboardFocusHere();
        // ImGui edits a copy; the field itself changes later, in applyTextEdits.
        m_editBuffer = f.text();
        int limit = f.characterLimit;
        bool changed =
            ImGui::InputTextWithHint("##field", f.placeholder.c_str(), &m_editBuffer,
                                     ImGuiInputTextFlags_CallbackEdit, limitCallback, &limit);
        // Both questions are about the last item submitted, so they must be asked before another
        // widget follows.
        bool nowActive = ImGui::IsItemActive();
        bool ended = ImGui::IsItemDeactivated();
        // The counts must match the six colours and two style variables pushed above.
        ImGui::PopItemWidth();
        ImGui::PopStyleColor(6);
        ImGui::PopStyleVar(2);
        ImGui::SetWindowFontScale(1.0f);
        ImGui::PopFont();
        ImGui::PopID();
        // Queued, not applied: a handler could change the objects that drawNode is still walking.
        // A change goes in ahead of the end of editing, so onEndEdit sees the final text.
        if (changed && m_editBuffer != f.text()) m_edits.push_back({&f, m_editBuffer, false});
        if (ended) m_edits.push_back({&f, {}, true});
        if (nowActive) {
            m_activeField = &f;
            // Without this mark drawCanvases would take the field for closed and forget it.
            m_activeSeen = true;
            if (requested) m_focusRequest = nullptr;
        } else if (active) {
            m_activeField = nullptr;
        }
        return;
    }
    // An empty field shows its placeholder at 45% opacity.
    const std::string& shown = f.text().empty() ? f.placeholder : f.text();
    if (shown.empty()) return;
    ImU32 col = toU32(textColor, f.text().empty() ? 0.45f : 1.0f);
    // Text longer than the field is cut off half a padding before its edges.
    m_list->PushClipRect(v2(r.x + pad * 0.5f, r.y), v2(b.x - pad * 0.5f, b.y), true);
    m_list->AddText(font, size, textPos, col, shown.data(), shown.data() + shown.size());
    m_list->PopClipRect();
}

void UiRenderer::applyTextEdits() {
    // Handlers may change the UI; they run here, after the frame's walk over it.
    for (TextEdit& e : m_edits) {
        InputField* f = e.field.get();
        // The field may have been destroyed since the edit was queued.
        if (!f) continue;
        if (e.end)
            f->onEndEdit.invoke(f->text());
        else
            f->playerSetText(std::move(e.text));
    }
    m_edits.clear();
}

// ---- pointers -----------------------------------------------------------------------------

UiRenderer::Capture* UiRenderer::findCapture(int32_t id) {
    // The pointer returned goes into m_captures and is good only until that vector changes.
    for (Capture& c : m_captures)
        if (c.id == id) return &c;
    return nullptr;
}

bool UiRenderer::isPressed(const Component* c) const {
    // A held button looks pressed only while its pointer is over it; sliding off releases the look
    // but keeps the capture.
    for (const Capture& cap : m_captures)
        if (cap.over && cap.target.get() == c) return true;
    return false;
}

void UiRenderer::applySlider(Component* target, Rect rect, float x) {
    // Targets that are not sliders are ignored, so callers need not check the kind of widget
    // first.
    auto* s = target ? as<Slider>(*target) : nullptr;
    if (!s) return;
    s->playerSetValue(ui::sliderValueAt(ui::sliderGeometry(rect), x, s->minValue(), s->maxValue()));
}

// Returns true when the UI takes the event and false when it is left for the world behind.
// Positions are tested against the last drawn frame.
bool UiRenderer::pointer(PointerEvent::Type type, int32_t id, Vec2 p) {
    int top = ui::topmostAt(m_hits, p);
    Component* target = top >= 0 ? m_hits[static_cast<size_t>(top)].target.get() : nullptr;
    // The widget's own rectangle, which differs from the one that was hit when the pointer is on a
    // label or icon.
    Rect targetRect = top >= 0 ? m_hits[static_cast<size_t>(top)].targetRect : Rect{};
    Capture* cap = findCapture(id);
    switch (type) {
        case PointerEvent::Press: {
            // A second press with the same id and no release between them replaces the first
            // without a click.
            if (cap) m_captures.erase(m_captures.begin() + (cap - m_captures.data()));
            if (top < 0) return false;
            // A panel without a widget still swallows the press.
            if (!target) return true;
            if (auto* f = as<InputField>(*target)) {
                if (f->interactable) {
                    // Input fields take no capture; the request is picked up by the next walk. Any
                    // pointer id but 0 also asks for the focus to be set by code.
                    m_focusRequest = f;
                    m_focusFrames = 3;
                    m_focusByCode = id != 0;
                }
                return true;
            }
            bool live = false;
            if (auto* b = as<Button>(*target)) live = b->interactable;
            if (auto* s = as<Slider>(*target)) live = s->interactable;
            // A disabled widget swallows the press but is not held.
            if (!live) return true;
            m_captures.push_back({id, Ref<Component>(target), targetRect, true});
            // A slider jumps to the pointer at once, before any move.
            applySlider(target, targetRect, p.x);
            return true;
        }
        case PointerEvent::Move:
            if (cap) {
                // A held pointer belongs to its widget wherever it goes. Leaving a button turns
                // `over` off and returning turns it on again, while a slider keeps following x.
                cap->over = target == cap->target.get();
                applySlider(cap->target.get(), cap->rect, p.x);
                return true;
            }
            return top >= 0;
        case PointerEvent::Release:
            if (cap) {
                // Copied out because erasing the capture leaves `cap` pointing at something else.
                Ref<Component> pressedOn = cap->target;
                m_captures.erase(m_captures.begin() + (cap - m_captures.data()));
                Component* c = pressedOn.get();
                // A click needs the release to be over the widget that was pressed; a release
                // elsewhere cancels it. A slider needs no such match.
                if (c && c == target)
                    if (auto* b = as<Button>(*c)) b->click();
                if (c)
                    if (auto* sl = as<Slider>(*c)) sl->playerRelease();
                return true;
            }
            return top >= 0;
    }
    return false;
}

void UiRenderer::cancelPointers() {
    // Held widgets are let go without a click or a slider release, and hovering stops until
    // setMousePosition is called again.
    m_captures.clear();
    m_mouseInside = false;
}

void UiRenderer::setMousePosition(Vec2 p, bool inside) {
    // Only stored here; the next drawCanvases works out what is hovered.
    m_mouse = p;
    m_mouseInside = inside;
}

}  // namespace sg
