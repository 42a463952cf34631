#pragma once

#include <core/ShopRequest.h>

#include <platform/TableView.h>
#include <platform/ViewController.h>

#include <QJsonArray>
#include <QString>

#include <optional>

class LoadStateView;
namespace platform {
class NavigationBar;
} // namespace platform

// The sub-site chooser of a build with the sub-sites module: lists the main domain's shops;
// a tap makes that shop the base of every request, loads its settings and module documents and
// moves on to its main page as its "NAVIGATION_BUTTON" says. Shown at every start.
// The load-state view says when the main domain lists no shop, and while the chosen shop's
// settings load or when they could not be had (with «تلاش دوباره»), in a band at the list's
// foot, so that another shop can still be chosen.
class VCSelectSubDomain final : public platform::ViewController,
                                public platform::TableViewDataSource
{
    Q_OBJECT
public:
    explicit VCSelectSubDomain(QWidget *parent = nullptr);
    ~VCSelectSubDomain() override;

    static inline const QString NoSubSitesText = QStringLiteral("فروشگاهی برای انتخاب وجود ندارد");

    [[nodiscard]] const QJsonArray &arr() const { return m_arr; }
    [[nodiscard]] platform::TableView *tableV() const { return m_tableV; }
    [[nodiscard]] platform::NavigationBar *navigationBar() const { return m_bar; }
    [[nodiscard]] QString str_update_setting_link() const { return m_settingLink; }

    // The chosen row's sub-site becomes the shop; its settings are fetched.
    void selectRow(int row);
    void update_setting();
    // Moves on by the stored settings; without any, says why (failure, when the request
    // failed) and offers to ask again.
    void afterUpdateSetting(const std::optional<ShopFailure> &failure = std::nullopt);

    int numberOfRows(platform::TableView *view) override;
    platform::CollectionViewCell *cellForRow(platform::TableView *view, int row) override;
    int heightForRow(platform::TableView *view, int row) override;
    void didSelectRow(platform::TableView *view, int row) override;

protected:
    void viewDidLoad() override;

private:
    void styleBar();

    QJsonArray m_arr;
    QString m_settingLink;
    // A later tap's request replaces an earlier one.
    RequestLane m_settingsLane;
    platform::NavigationBar *m_bar = nullptr;
    platform::TableView *m_tableV = nullptr;
    LoadStateView *m_state = nullptr;
};
