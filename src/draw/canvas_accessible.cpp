/*
 * Gives the canvas, whose texts are only painted, a tree of accessible children. The factory makes
 * a CanvasAccessible when Qt first asks about a canvas, and its child queries run Sync, which
 * compares the recorded texts, frames and controls with the last look and then drops, adds and
 * orders the children. Changed texts reach the same Sync through a queued call, but only for
 * canvases in Watched(). Text and box objects live in Qt's registry and are held here by id, 0
 * meaning none. InstallCanvasAccessibility has to run before a canvas is made, since its hook ties
 * the canvas to all this.
 */
#include "draw/canvas_accessible.h"

#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <set>

#include "draw/canvas_widget.h"

namespace pondrel {

namespace {

// One drawn text (or text block) as a leaf of the canvas.
class CanvasTextAccessible : public QAccessibleInterface, public ShownTextInterface {
public:
    // Copies the entry, so the leaf does not need it to live on. Sync makes a leaf only for a
    // serial it does not hold yet: a change of wording, place or selection reaches a reader only
    // when it comes under a new serial.
    CanvasTextAccessible(CanvasWidget* canvas, const CanvasTexts::Entry& entry)
        : canvas_(canvas),
          text_(QString::fromStdString(entry.Text())),
          bounds_(entry.Bounds()),
          heading_(entry.heading),
          selected_(entry.selected) {}

    bool isValid() const override { return !canvas_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        // The id is looked up at each call instead of keeping a pointer: once the box is deleted
        // the id finds nothing, and the text falls back to the canvas as its parent.
        if (QAccessibleInterface* group = group_ ? QAccessible::accessibleInterface(group_) : nullptr) return group;
        return canvas_ ? QAccessible::queryAccessibleInterface(canvas_.data()) : nullptr;
    }
    // The box it is read in (0: the canvas itself).
    void SetGroup(QAccessible::Id group) { group_ = group; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override { return t == QAccessible::Name ? text_ : QString(); }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return ShownRect(); }
    QAccessible::Role role() const override { return heading_ ? QAccessible::Heading : QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.readOnly = true;
        s.invisible = !canvas_ || !canvas_->isVisible();
        s.selected = selected_;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType t) override {
        // With two base classes the cast has to come before the pointer turns into void*; a plain
        // `this` would not point at the text interface.
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this) : nullptr;
    }

    QString ShownText() const override { return text_; }
    QRect ShownRect() const override {
        if (!canvas_) return {};
        // From canvas units to widget pixels, then to the screen coordinates accessibility clients
        // use. Worked out at each call, so a moved or resized window needs no new leaf.
        const QRectF r = canvas_->ToDevice(QRectF(bounds_.x, bounds_.y, bounds_.w, bounds_.h));
        return QRect(canvas_->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
    }

private:
    QPointer<CanvasWidget> canvas_;
    QString text_;
    CanvasRect bounds_;
    bool heading_;
    bool selected_;
    QAccessible::Id group_ = 0;
};

// A framed box of the canvas: the texts inside it, in their own reading
// order, so a reader going through the canvas finishes one box before the
// next.
class CanvasBoxAccessible : public QAccessibleInterface {
public:
    CanvasBoxAccessible(CanvasWidget* canvas, const CanvasRect& frame) : canvas_(canvas), frame_(frame) {}

    bool isValid() const override { return !canvas_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return canvas_ ? canvas_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return canvas_ ? QAccessible::queryAccessibleInterface(canvas_.data()) : nullptr;
    }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= static_cast<int>(children_.size())) return nullptr;
        return Interface(children_[static_cast<std::size_t>(index)]);
    }
    int childCount() const override { return static_cast<int>(children_.size()); }
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t i = 0; i < children_.size(); ++i)
            if (child && Interface(children_[i]) == child) return static_cast<int>(i);
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Controls lie over the picture: they come first.
        for (bool controls : {true, false})
            for (const Member& m : children_)
                if ((m.control != nullptr) == controls)
                    if (QAccessibleInterface* c = Interface(m); c && c->rect().contains(x, y)) return c;
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!canvas_) return {};
        const QRectF r = canvas_->ToDevice(QRectF(frame_.x, frame_.y, frame_.w, frame_.h));
        return QRect(canvas_->mapToGlobal(r.topLeft().toPoint()), r.size().toSize());
    }
    QAccessible::Role role() const override { return QAccessible::Grouping; }
    QAccessible::State state() const override {
        QAccessible::State s;
        s.invisible = !canvas_ || !canvas_->isVisible();
        return s;
    }

    // A control standing in the box, or a drawn text.
    struct Member {
        // Guarded, since a control can be deleted between two passes of Sync. Interface then finds
        // neither a text id nor a control and returns null, which childAt passes over.
        QPointer<QWidget> control;
        QAccessible::Id text = 0;
    };
    void SetChildren(std::vector<Member> children) { children_ = std::move(children); }

private:
    static QAccessibleInterface* Interface(const Member& m) {
        if (m.text) return QAccessible::accessibleInterface(m.text);
        return m.control ? QAccessible::queryAccessibleInterface(m.control.data()) : nullptr;
    }

    QPointer<CanvasWidget> canvas_;
    CanvasRect frame_;
    std::vector<Member> children_;
};

// The canvases whose interface exists: someone has looked at them, so
// their children are kept up to date and changes are told.
std::map<const QObject*, CanvasAccessible*>& Watched() {
    static std::map<const QObject*, CanvasAccessible*> watched;
    return watched;
}

QAccessibleInterface* Factory(const QString& key, QObject* object) {
    // Qt asks for each class name up the object's inheritance chain, so an object of a class
    // derived from CanvasWidget gets here under this name too, unless a factory has answered for
    // the derived one.
    if (key == QLatin1String(CanvasWidget::staticMetaObject.className()))
        if (auto* canvas = qobject_cast<CanvasWidget*>(object)) return new CanvasAccessible(canvas);
    return nullptr;
}

CanvasRect LogicalRect(const CanvasWidget& canvas, const QRect& geometry) {
    const QPointF a = canvas.ToLogical(geometry.topLeft());
    // The far corner is x + width, not QRect's right(), which is one less: a control at x 10 with
    // width 20 ends at 30, where right() says 29.
    const QPointF b = canvas.ToLogical(QPointF(geometry.x() + geometry.width(), geometry.y() + geometry.height()));
    return {a.x(), a.y(), b.x() - a.x(), b.y() - a.y()};
}

}  // namespace

std::function<void(const QAccessibleEvent&)>& Watcher() {
    static std::function<void(const QAccessibleEvent&)> watcher;
    return watcher;
}

void Tell(QAccessibleEvent& event) {
    // Sync deletes the object of an ObjectDestroyed event as soon as this returns, and the event
    // itself is the caller's local: a watcher has to read what it needs during the call.
    QAccessible::updateAccessibility(&event);
    if (Watcher()) Watcher()(event);
}

void SetAccessibilityWatcher(std::function<void(const QAccessibleEvent&)> watcher) { Watcher() = std::move(watcher); }

namespace {

std::set<CanvasWidget*>& Canvases() {
    static std::set<CanvasWidget*> canvases;
    return canvases;
}

bool& KeptAlways() {
    static bool always = false;
    return always;
}

void Keep(bool kept) {
    // An unchanged state stops here, so no canvas is repainted for nothing: with KeptAlways()
    // true, a client that leaves gives Keep(false || true).
    if (kept == CanvasTexts::Kept()) return;
    CanvasTexts::SetKept(kept);
    if (!kept) return;
    // What is on the canvases now was drawn while nobody kept it.
    for (CanvasWidget* canvas : Canvases()) canvas->RequestPaint();
}

class ActivationWatch : public QAccessible::ActivationObserver {
public:
    void accessibilityActiveChanged(bool active) override { Keep(active || KeptAlways()); }
};

}  // namespace

void KeepCanvasTexts(bool always) {
    // Installing comes first, as it sets the starting state; Keep then compares with that state
    // and repaints only on a real change.
    InstallCanvasAccessibility();
    KeptAlways() = always;
    Keep(always || QAccessible::isActive());
}

namespace {

// Each canvas made: its texts' changes reach the platform, and it is
// painted again when a client comes.
void Register(CanvasWidget& canvas) {
    Canvases().insert(&canvas);
    // Only the address is used: when destroyed fires, the CanvasWidget part is already gone.
    // Without the erase, Keep would later call RequestPaint on a dead canvas.
    QObject::connect(&canvas, &QObject::destroyed, [key = &canvas] { Canvases().erase(key); });
    canvas.DrawnTexts().SetChanged([&canvas] { QueueCanvasTextsChanged(canvas, canvas.DrawnTexts().notifyQueued); });
}

}  // namespace

void InstallCanvasAccessibility() {
    // The body runs on the first call only, so a later call, such as the one in KeepCanvasTexts,
    // adds no second factory or observer.
    static const bool installed = [] {
        QAccessible::installFactory(Factory);
        static ActivationWatch watch;
        CanvasTexts::SetKept(KeptAlways() || QAccessible::isActive());
        // Qt keeps just the pointer to the observer, hence the static object above.
        QAccessible::installActivationObserver(&watch);
        // A canvas made before this misses Register: it would not be repainted for a new client,
        // nor would its changed texts be told.
        CanvasWidget::SetMadeHook(&Register);
        return true;
    }();
    (void)installed;
}

void QueueCanvasTextsChanged(CanvasWidget& canvas, bool& queued) {
    // The first change of a burst posts the call and the others return here: three changes in one
    // event give one Sync. The canvas is the call's context object, so Qt drops the call if the
    // canvas is destroyed first, and the captured references are not touched.
    if (queued) return;
    queued = true;
    QMetaObject::invokeMethod(
        &canvas,
        [&canvas, &queued] {
            // Cleared before Sync, so a change set off during the pass queues another call instead
            // of being lost.
            queued = false;
            // Nobody has looked yet: the children are made when first asked for.
            const auto it = Watched().find(&canvas);
            if (it != Watched().end()) it->second->Sync();
        },
        Qt::QueuedConnection);
}

QAccessibleInterface* CanvasBoxOf(const QWidget* control) {
    const QWidget* up = control ? control->parentWidget() : nullptr;
    // Looks at the direct parent only, and with find, so nothing is made here: there is no box
    // while the canvas has no interface of its own.
    const auto it = up ? Watched().find(up) : Watched().end();
    return it == Watched().end() ? nullptr : it->second->BoxOf(control);
}

QAccessibleInterface* CanvasAccessible::BoxOf(const QWidget* control) const {
    Sync();
    const auto it = controlBox_.find(control);
    return it == controlBox_.end() ? nullptr : QAccessible::accessibleInterface(it->second);
}

// ---- ShownTextInterface ------------------------------------------------

void ShownTextInterface::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ShownTextInterface::text(int startOffset, int endOffset) const {
    const QString s = ShownText();
    // A negative or too large end means the end of the string, and the start is held between 0 and
    // that end, so the length is never negative. For "Hello", (1, -1) gives "ello" and (4, 2) an
    // empty string.
    if (endOffset < 0 || endOffset > s.size()) endOffset = static_cast<int>(s.size());
    startOffset = std::clamp(startOffset, 0, endOffset);
    return s.mid(startOffset, endOffset - startOffset);
}

QRect ShownTextInterface::characterRect(int offset) const {
    const QRect r = ShownRect();
    const int n = std::max(1, characterCount());
    if (offset < 0 || offset >= n) return {};
    // Both edges come from the offset, not from adding up a rounded width, so neighbours meet
    // without gaps: 3 characters over 100 pixels take 0 to 33, 33 to 66 and 66 to 100. An empty
    // text counts as one character, so offset 0 gives the whole rectangle.
    const int left = r.x() + r.width() * offset / n;
    const int right = r.x() + r.width() * (offset + 1) / n;
    return QRect(left, r.y(), std::max(1, right - left), r.height());
}

int ShownTextInterface::offsetAtPoint(const QPoint& point) const {
    const QRect r = ShownRect();
    if (!r.contains(point) || r.width() <= 0) return -1;
    // Multiplied before dividing, to keep the fraction: 50 pixels into 3 characters over 100
    // pixels is 150 / 100, character 1. An empty text gives -1, the same as a point outside.
    return std::min(characterCount() - 1, (point.x() - r.x()) * characterCount() / r.width());
}

QString ShownTextInterface::attributes(int offset, int* startOffset, int* endOffset) const {
    *startOffset = std::max(0, offset);
    *endOffset = *startOffset;
    return {};
}

// ---- CanvasAccessible --------------------------------------------------

CanvasAccessible::CanvasAccessible(CanvasWidget* canvas)
    : QAccessibleWidget(canvas, QAccessible::Client), canvas_(canvas) {
    Watched()[canvas] = this;
}

CanvasAccessible::~CanvasAccessible() {
    // The key is the address kept at construction, since widget() may already be null when Qt
    // drops the interface after its canvas. The children are then deleted by id, without an
    // ObjectDestroyed event for each.
    Watched().erase(canvas_);
    for (const auto& [serial, id] : texts_) QAccessible::deleteAccessibleInterface(id);
    for (const auto& [frame, id] : boxes_) QAccessible::deleteAccessibleInterface(id);
}

// The cast holds because Factory makes this interface only for a CanvasWidget. The result is null
// once the widget is gone, which Sync checks.
CanvasWidget* CanvasAccessible::Canvas() const { return static_cast<CanvasWidget*>(widget()); }

// One pass that brings the children in line with the picture: controls,
// texts, boxes, then their order. It runs only while a screen reader
// listens; kept whole so the order of the steps (what is gone before what
// is new) stays in one place.
void CanvasAccessible::Sync() const {
    CanvasWidget* canvas = Canvas();
    if (!canvas) return;

    // The controls placed on the canvas, where they stand now.
    std::vector<QWidget*> shown, hidden;
    for (QObject* o : canvas->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        // Dialogs and popups with the canvas as parent are windows of their own, not part of the
        // picture.
        if (!w || w->isWindow()) continue;
        (w->isVisible() ? shown : hidden).push_back(w);
    }
    // Nothing moved since the last look: the children stand.
    std::vector<std::pair<QWidget*, QRect>> seen;
    seen.reserve(shown.size() + hidden.size());
    for (QWidget* w : shown) seen.emplace_back(w, w->geometry());
    // An empty rectangle stands for a hidden control, so moving it is no change, while showing it
    // again is one, as its real geometry comes back.
    for (QWidget* w : hidden) seen.emplace_back(w, QRect());
    if (synced_ && revision_ == canvas->DrawnTexts().Revision() && seen == controls_) return;
    // Stored before any event is told: a listener that asks for children from inside Tell comes
    // back into Sync, finds nothing changed and returns, instead of starting a second pass over
    // half-updated maps.
    synced_ = true;
    revision_ = canvas->DrawnTexts().Revision();
    controls_ = std::move(seen);

    std::vector<CanvasRect> controlRects;
    controlRects.reserve(shown.size());
    // Widget geometry is in device pixels, texts and frames are in canvas units; all that follows
    // compares in canvas units.
    for (QWidget* w : shown) controlRects.push_back(LogicalRect(*canvas, w->geometry()));

    // Texts, except those a control stands over (the control speaks for them).
    std::vector<const CanvasTexts::Entry*> texts;
    // The pointers gathered here reach into the canvas's own entries and are used to the end of
    // the pass, so the entries must not change before then.
    for (const CanvasTexts::Entry& e : canvas->DrawnTexts().Entries()) {
        const CanvasRect b = e.Bounds();
        // The centre decides. On the same row, a text from x 0 to 10 stays under a control from 6
        // to 20, as its centre 5 is free; a control from 4 to 20 would hide it.
        const bool covered = std::any_of(controlRects.begin(), controlRects.end(),
                                         [&](const CanvasRect& r) { return r.Contains(b.CentreX(), b.CentreY()); });
        if (!covered && !e.Text().empty()) texts.push_back(&e);
    }

    std::set<std::uint64_t> now;
    for (const auto* e : texts) now.insert(e->serial);
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (now.count(it->first)) {
            ++it;
            continue;
        }
        // Told while the object still exists, because the event takes its id from it; deleted only
        // afterwards.
        if (QAccessibleInterface* gone = QAccessible::accessibleInterface(it->second)) {
            QAccessibleEvent event(gone, QAccessible::ObjectDestroyed);
            Tell(event);
        }
        QAccessible::deleteAccessibleInterface(it->second);
        it = texts_.erase(it);
    }
    std::vector<QAccessible::Id> created;
    for (const auto* e : texts) {
        // A known serial keeps its object and id, so a repaint does not disturb a reader that
        // holds it.
        if (texts_.count(e->serial)) continue;
        const QAccessible::Id id = QAccessible::registerAccessibleInterface(new CanvasTextAccessible(canvas, *e));
        texts_[e->serial] = id;
        created.push_back(id);
    }

    // Each text is read in the innermost frame round it, the frame's texts
    // in their own reading order; the frames take their place among the
    // rest by their top-left corner. A control joins its frame when its
    // interface says the frame is its parent.
    const std::vector<CanvasRect>& frames = canvas->DrawnTexts().Frames();
    std::vector<CanvasRect> textRects;
    textRects.reserve(texts.size());
    for (const auto* e : texts) textRects.push_back(e->Bounds());
    // Gives each rectangle the index of its frame; a value not below frames.size() means no frame,
    // which is the test used from here on.
    const std::vector<std::size_t> inFrame = InnermostFrames(textRects, frames);
    std::vector<std::size_t> controlFrame = InnermostFrames(controlRects, frames);
    // A box may list only controls whose parent() can name the box, or the tree would say one
    // thing downwards and another upwards. The others are marked loose with frames.size().
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (!dynamic_cast<InCanvasBox*>(QAccessible::queryAccessibleInterface(shown[i])))
            controlFrame[i] = frames.size();
    // frame -> its texts (by index) and controls (by index + texts.size())
    std::map<std::size_t, std::vector<std::size_t>> framed;
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (inFrame[i] < frames.size()) framed[inFrame[i]].push_back(i);
    // Texts and controls share one index range, the controls shifted by the number of texts: with
    // 3 texts, member 4 is control 1.
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (controlFrame[i] < frames.size()) framed[controlFrame[i]].push_back(texts.size() + i);
    std::map<FrameKey, QAccessible::Id> boxes;
    std::vector<QAccessible::Id> createdBoxes;
    controlBox_.clear();
    for (const auto& [f, members] : framed) {
        const FrameKey key{frames[f].x, frames[f].y, frames[f].w, frames[f].h};
        auto it = boxes_.find(key);
        QAccessible::Id id = 0;
        if (it != boxes_.end()) {
            id = it->second;
            // A box is known by its exact rectangle and keeps its id while that stays. Taking it
            // out leaves in boxes_ those whose frame is gone or holds nothing now, and the loop
            // further down deletes them.
            boxes_.erase(it);
        } else {
            id = QAccessible::registerAccessibleInterface(new CanvasBoxAccessible(canvas, frames[f]));
            createdBoxes.push_back(id);
        }
        boxes[key] = id;
        std::vector<CanvasRect> rs;
        for (std::size_t i : members) rs.push_back(i < texts.size() ? textRects[i] : controlRects[i - texts.size()]);
        std::vector<CanvasBoxAccessible::Member> kids;
        for (std::size_t k : ReadingOrder(rs)) {
            // ReadingOrder gives positions within rs, so k has to go through members to reach the
            // shared index: with members {0, 4} and 3 texts, k = 1 means 4, control 1.
            const std::size_t i = members[k];
            if (i >= texts.size()) {
                QWidget* control = shown[i - texts.size()];
                controlBox_[control] = id;
                kids.push_back({control, 0});
                continue;
            }
            const QAccessible::Id text = texts_[texts[i]->serial];
            // The cast relies on texts_ holding only ids registered with a CanvasTextAccessible;
            // boxes_ keeps the same rule for CanvasBoxAccessible.
            static_cast<CanvasTextAccessible*>(QAccessible::accessibleInterface(text))->SetGroup(id);
            kids.push_back({nullptr, text});
        }
        static_cast<CanvasBoxAccessible*>(QAccessible::accessibleInterface(id))->SetChildren(std::move(kids));
    }
    for (const auto& [key, id] : boxes_) {
        if (QAccessibleInterface* gone = QAccessible::accessibleInterface(id)) {
            QAccessibleEvent event(gone, QAccessible::ObjectDestroyed);
            Tell(event);
        }
        QAccessible::deleteAccessibleInterface(id);
    }
    boxes_ = std::move(boxes);

    // Reading order over loose texts, boxes and shown controls; hidden
    // controls last.
    std::vector<Child> items;
    std::vector<CanvasRect> rects;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (inFrame[i] < frames.size()) continue;
        const QAccessible::Id id = texts_[texts[i]->serial];
        // The text may have stood in a box at the last pass. Without the reset, its parent() could
        // go on naming a box that no longer lists it.
        static_cast<CanvasTextAccessible*>(QAccessible::accessibleInterface(id))->SetGroup(0);
        // items and rects must grow in step, since the positions from ReadingOrder are used on
        // both.
        items.push_back({nullptr, id});
        rects.push_back(textRects[i]);
    }
    for (const auto& [key, id] : boxes_) {
        items.push_back({nullptr, id});
        rects.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key), std::get<3>(key)});
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        if (controlFrame[i] < frames.size()) continue;
        items.push_back({shown[i], 0});
        rects.push_back(controlRects[i]);
    }
    order_.clear();
    for (std::size_t i : ReadingOrder(rects)) order_.push_back(items[i]);
    // Still reachable by index, though childAt passes over them.
    for (QWidget* w : hidden) order_.push_back({w, 0});

    // Told last, when the order, the groups and the boxes' children are complete, so a client that
    // asks at once for a parent or an index gets the final answer. Boxes go before the texts they
    // may hold.
    for (QAccessible::Id id : createdBoxes) {
        QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::ObjectCreated);
        Tell(event);
    }
    for (QAccessible::Id id : created) {
        QAccessibleEvent event(QAccessible::accessibleInterface(id), QAccessible::ObjectCreated);
        Tell(event);
    }
}

QAccessibleInterface* CanvasAccessible::Interface(const Child& c) const {
    if (c.control) return QAccessible::queryAccessibleInterface(c.control);
    // Child::text carries the id of a box as well as that of a text; the registry resolves both
    // alike.
    return QAccessible::accessibleInterface(c.text);
}

int CanvasAccessible::childCount() const {
    Sync();
    return static_cast<int>(order_.size());
}

QAccessibleInterface* CanvasAccessible::child(int index) const {
    Sync();
    if (index < 0 || index >= static_cast<int>(order_.size())) return nullptr;
    return Interface(order_[static_cast<std::size_t>(index)]);
}

int CanvasAccessible::indexOfChild(const QAccessibleInterface* child) const {
    if (!child) return -1;
    Sync();
    // Comparing pointers works because Qt hands out the same object for an id or a widget until it
    // is deleted.
    for (std::size_t i = 0; i < order_.size(); ++i)
        if (Interface(order_[i]) == child) return static_cast<int>(i);
    return -1;
}

QAccessibleInterface* CanvasAccessible::childAt(int x, int y) const {
    Sync();
    // Controls lie over the picture: they come first.
    for (const Child& c : order_)
        if (c.control && c.control->isVisible()) {
            QAccessibleInterface* iface = Interface(c);
            if (iface && iface->rect().contains(x, y)) return iface;
        }
    // Boxes are found here too: the box itself is returned, and its own childAt leads on to the
    // text or control inside.
    for (const Child& c : order_)
        if (!c.control) {
            QAccessibleInterface* iface = Interface(c);
            if (iface && iface->rect().contains(x, y)) return iface;
        }
    return nullptr;
}

}  // namespace pondrel
