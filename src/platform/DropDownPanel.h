#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace platform {

class NavigationController;

// A panel that drops down under the navigation bar of a navigation controller and shows one
// content view over the screen there, until it is hidden. The panel follows the size of the
// navigation controller. Its owner makes it once and shows it as often as it likes; each
// showing takes a new content view and lets the previous one go.
class DropDownPanel final : public QObject
{
    Q_OBJECT
public:
    explicit DropDownPanel(QObject *parent = nullptr);
    ~DropDownPanel() override;

    // Takes ownership of content. Without a navigation controller nothing is shown and content
    // is deleted.
    void showFrom(NavigationController *navc, QWidget *content);
    void hide();
    [[nodiscard]] bool isShown() const;
    [[nodiscard]] QWidget *contentView() const { return m_content; }
    // The area the panel covers, in the navigation controller's coordinates.
    [[nodiscard]] QRect panelGeometry() const;

signals:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fit();

    QPointer<NavigationController> m_navc;
    QPointer<QWidget> m_panel;
    QPointer<QWidget> m_content;
};

} // namespace platform
