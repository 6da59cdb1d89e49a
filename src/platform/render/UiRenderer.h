#pragma once
// The screen UI and the world text, drawn with ImGui's draw lists so the look is the game's
// own (rounded panels, pill buttons with a pressed lip, round slider handles, DejaVu fonts).
// ImGui itself is used for its font atlas, draw lists and the text field editor; buttons and
// sliders are hit-tested here against the rectangles of the last drawn frame, for every
// pointer (the mouse and each finger), so a covered widget never takes a press.

#include <string>
#include <vector>

#include "platform/input/InputState.h"
#include "platform/math/Ray.h"
#include "platform/object/Ref.h"
#include "platform/render/RoundShapes.h"
#include "platform/render/TextOcclusion.h"
#include "platform/render/UiLayout.h"

struct ImFont;
struct ImDrawList;

namespace sg {

class Button;
class Camera;
class Component;
class GameObject;
class Image;
class InputField;
class Slider;
class Text;
struct FrameScene;

class UiRenderer {
public:
    UiRenderer();
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    /// (Re)builds the font atlas for a screen `height` pixels tall when the UI scale changed
    /// noticeably. Call before ImGui::NewFrame; true when the atlas was rebuilt (the GL font
    /// texture must then be made again).
    bool prepareFonts(float height);
    /// The rounded shapes' texture: its pixels are built here, the renderer makes the texture
    /// and hands its name back (setTexture); until then shapes are ImGui's polygons.
    roundshapes::CornerAtlas& corners() { return m_corners; }

    /// Between ImGui::NewFrame and ImGui::Render: world text into the background draw list.
    void drawWorldText(const FrameScene& scene, const Camera& camera, Vec2 size);
    /// Between ImGui::NewFrame and ImGui::Render: every canvas, in sort order.
    void drawCanvases(const FrameScene& scene, Vec2 size);
    /// After the frame: hands the player's text field edits to their fields.
    void applyTextEdits();

    /// A pointer event (mouse id 0, fingers 1..): presses, drags and releases on buttons and
    /// sliders act at once. True when the UI is under the pointer or holds it.
    bool pointer(PointerEvent::Type type, int32_t id, Vec2 position);
    /// The mouse left the window or the window lost focus: drop held presses and hover.
    void cancelPointers();
    void setMousePosition(Vec2 position, bool inside);

    /// A text of the last drawn frame: its rectangle, the size it was drawn at (pixels) and
    /// how much room its lines took.
    struct DrawnText {
        Ref<Text> text;
        Rect rect;
        float px = 0, width = 0, height = 0;
    };
    const std::vector<DrawnText>& drawnTexts() const { return m_drawnTexts; }

private:
    TextOccluders m_occluders;  ///< what hides world text this frame
    struct HitItem {
        Rect rect;
        Ref<Component> target;  ///< button, slider or field that takes the press; null: blocks
        Rect targetRect;
    };
    struct Capture {
        int32_t id;
        Ref<Component> target;
        Rect rect;
        bool over;
    };
    struct TextEdit {
        Ref<InputField> field;
        std::string text;
        bool end;  ///< editing finished (Enter, or focus moved away)
    };

    /// What a widget passes down to its children.
    struct Inherited {
        Component* interactive = nullptr;  ///< nearest button, slider or field above
        Rect interactiveRect;
        float shiftY = 0;  ///< a pressed button moves its contents down
    };
    void drawNode(GameObject& o, Rect parentRect, Inherited in);
    void drawImage(const Image& img, Rect r, const Button* button, bool hovered, bool pressed,
                   bool panelShadow);
    /// Draws a text; returns its size and extent (DrawnText without the text).
    DrawnText drawText(const std::string& text, Rect r, float sizePx, Color color, int align,
                       bool wrap, bool bold);
    void drawSlider(Slider& s, Rect r, bool hovered, bool pressed);
    /// The high-contrast look (ui::Style): a panel's colour, a text's colour, a button's edge.
    Color highContrastPanel(Color c, Rect r) const;
    static Color highContrastText(Color c);
    void outline(Rect r, float radius, Color face);
    /// The ring round the widget the keyboard is on.
    void focusRing(Rect r, float radius);
    void drawInputField(InputField& f, Rect r, const Image* background, bool hovered);
    ImFont* pickFont(float px, bool bold) const;
    Capture* findCapture(int32_t id);
    Component* hoveredTarget() const;
    bool isPressed(const Component* c) const;
    void applySlider(Component* slider, Rect rect, float x);

    ImDrawList* m_list = nullptr;
    roundshapes::CornerAtlas m_corners;
    Vec2 m_screen;
    float m_scale = 1;
    float m_fontScale = 0;
    ImFont* m_regular[4] = {};
    ImFont* m_bold[3] = {};
    std::vector<HitItem> m_hits;      ///< last drawn frame, top-most last
    std::vector<HitItem> m_building;  ///< the frame being drawn
    std::vector<Capture> m_captures;
    std::vector<TextEdit> m_edits;
    std::vector<ui::TextLine> m_lines;
    std::vector<DrawnText> m_drawnTexts;
    std::string m_editBuffer;
    Ref<InputField> m_activeField;   ///< the field ImGui is editing
    Ref<InputField> m_focusRequest;  ///< a field the player pressed, to be focused
    int m_focusFrames = 0;           ///< frames the focus request stays open
    bool m_focusByCode = false;      ///< a finger pressed it: focus without ImGui's mouse click
    bool m_activeSeen = false;
    const Component* m_hovered = nullptr;  ///< under the mouse this frame (compared, never used)
    Vec2 m_mouse;
    bool m_mouseInside = false;
};

}  // namespace sg
