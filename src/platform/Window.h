#pragma once

#include "ViewController.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QObject;

namespace platform {

// The logical size of the phone screen in points. Sizes that screens compute from the screen
// width come from here. The width is the window's column's (see Window), within the widths
// phones have.
class Screen final
{
public:
    static constexpr int DefaultWidth = 375;
    static constexpr int DefaultHeight = 667;
    // The smallest window in which nothing is cut.
    static constexpr int MinimumWidth = 360;
    static constexpr int MinimumHeight = 480;
    // The widest column: the widest phone.
    static constexpr int MaximumWidth = 430;

    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    // The window calls this when it is resized. Views sized by whenSized follow.
    static void setSize(int width, int height);
    // Runs apply now and again after every change of the screen size, for as long as context
    // lives: views that size themselves from the screen size lay out again on every resize.
    static void whenSized(QObject *context, std::function<void()> apply);
};

// The application's one phone-sized, right-to-left window. The whole app lives in one column
// of the window: the root screen and, on top of it, the screens presented modally (each
// covering the column), the alerts, sheets and notices. The column is as wide as the window up
// to Screen::MaximumWidth and stands in the middle of a wider window, on the window's own
// background. The window is never smaller than Screen's minimum size.
class Window final : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // The column that holds the app.
    [[nodiscard]] QWidget *column() const { return m_column; }
    // Where the app's screens, overlays and notices go for a widget: the column of the Window
    // that holds it; for a widget in no Window, its top-level widget.
    [[nodiscard]] static QWidget *columnOf(QWidget *widget);

    // Takes ownership. The old root, with every screen it presents, is hidden at once and
    // deleted later.
    void setRootViewController(ViewController *vc);
    [[nodiscard]] ViewController *rootViewController() const { return m_root; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_column;
    QPointer<ViewController> m_root;
};

} // namespace platform
