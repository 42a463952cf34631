#pragma once

#include "ViewController.h"

#include <QPointer>
#include <QWidget>

namespace platform {


// The logical size of the phone screen in points. Sizes that screens compute from the screen
// width come from here.
class Screen final
{
public:
    static constexpr int DefaultWidth = 375;
    static constexpr int DefaultHeight = 667;

    [[nodiscard]] static int width();
    [[nodiscard]] static int height();
    // The window calls this when it is resized.
    static void setSize(int width, int height);
};

// The application's one phone-sized, right-to-left window. It shows the root screen and, on
// top of it, the screens presented modally, each covering the whole window.
class Window final : public QWidget
{
    Q_OBJECT
public:
    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // Takes ownership. The old root, with every screen it presents, is hidden at once and
    // deleted later.
    void setRootViewController(ViewController *vc);
    [[nodiscard]] ViewController *rootViewController() const { return m_root; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QPointer<ViewController> m_root;
};

} // namespace platform
