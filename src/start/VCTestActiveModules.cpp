/*
 * Shows one on-off switch per entry of the module table, each set from the stored boolean
 * preference with the same key, and on Save writes every switch back to those preferences and
 * closes. The table fixes both the order of the rows and the index into m_switches, so modules(),
 * viewDidLoad, switchFor and clickSave all walk the same indices. The switches exist only after
 * viewDidLoad; until then m_switches holds nullptr, so switchFor returns nullptr and clickSave
 * writes nothing. Leaving by the back action closes without writing anything.
 */
#include "VCTestActiveModules.h"

#include "PreviewLook.h"

#include <core/AppSetting.h>
#include <core/Json.h>
#include <core/PrefSetting.h>

#include <views/ViewStyle.h>

#include <platform/BuildSettings.h>
#include <platform/KineticScroll.h>
#include <platform/Switch.h>
#include <platform/SystemOpener.h>

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

const std::array<VCTestActiveModules::Module, VCTestActiveModules::ModuleCount> &
VCTestActiveModules::modules()
{
    // There must be exactly ModuleCount entries: more fail to compile, and fewer leave trailing
    // entries whose two pointers are null. Keys are read as Latin-1 and titles as UTF-8 below, so
    // keys must stay ASCII while titles may hold Persian text.
    static const std::array<Module, ModuleCount> table{{
        {"m_register", "فرم ثبت نام اختصاصی"},
        {"m_order", "فرم سفارش اختصاصی"},
        {"m_time", "زمان‌بندی فروش دسته‌ها"},
        {"m_filter", "فیلتر محصولات"},
        {"m_google_login", "ورود با حساب گوگل"},
        {"m_cat", "دسته‌بندی اختصاصی"},
        {"m_multisite", "چند فروشگاهی (زیردامنه‌ها)"},
        {"m_wallet", "کیف پول"},
        {"m_discount", "قوانین تخفیف کاربران"},
        {"m_invaitor", "کد معرف"},
        {"m_dokan", "چند فروشنده"},
    }};
    return table;
}

VCTestActiveModules::VCTestActiveModules(QWidget *parent)
    : platform::ViewController(parent)
{
    // Right to left, so in each row the first-added label sits at the right edge and its switch at
    // the left.
    setLayoutDirection(Qt::RightToLeft);
    setTitle(QStringLiteral("ماژول‌ها"));
    previewlook::whitePage(this);
}

void VCTestActiveModules::viewDidLoad()
{
    // The way back (Escape, the mouse's back button) leaves the switches as they were stored.
    setBackAction([this] { dismissViewController(); });
    m_scroolV = new QScrollArea(this);
    m_scroolV->setObjectName(QStringLiteral("scroolV"));
    // A resizable widget stretches m_viewM to the viewport's width, so the wrapped heading and the
    // rows never need sideways scrolling.
    m_scroolV->setWidgetResizable(true);
    m_scroolV->setFrameShape(QFrame::NoFrame);
    // A phone page: no bars, dragged with momentum.
    m_scroolV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroolV->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    platform::KineticScroll::enable(m_scroolV->viewport());
    m_viewM = new QWidget;
    m_viewM->setObjectName(QStringLiteral("viewM"));
    previewlook::whitePage(m_viewM);
    // From here the scroll area owns m_viewM and deletes it with itself.
    m_scroolV->setWidget(m_viewM);

    auto *heading = new QLabel(QStringLiteral(
        "ماژول‌هایی را که فروشگاه شما دارد روشن کنید"));
    heading->setWordWrap(true);
    ViewStyle::setTextColor(heading, QColor(0x21, 0x21, 0x21));
    auto *column = new QVBoxLayout(m_viewM);
    column->setContentsMargins(20, 24, 20, 20);
    column->setSpacing(4);
    column->addWidget(heading);
    column->addSpacing(8);

    // One PrefSetting serves the reads for every row.
    const PrefSetting prefs;
    // Index i ties each row to its table entry and to m_switches[i]; switchFor and clickSave rely
    // on that same index.
    for (std::size_t i = 0; i < modules().size(); ++i) {
        const Module &module = modules()[i];
        auto *row = new QWidget;
        row->setMinimumHeight(48);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QString::fromUtf8(module.title));
        ViewStyle::setTextColor(label, QColor(0x21, 0x21, 0x21));
        auto *toggle = new platform::Switch;
        // The switch carries its preference key as object name, so it can also be found by name.
        toggle->setObjectName(QString::fromLatin1(module.preference));
        toggle->setOnTintColor(previewlook::Green);
        toggle->setChecked(prefs.ReadBoolKey(QString::fromLatin1(module.preference)));
        label->setBuddy(toggle);
        // Stretch 1 gives the label all spare width, pushing the switch to the far end of the row.
        line->addWidget(label, 1);
        line->addWidget(toggle);
        column->addWidget(row);
        m_switches[i] = toggle;
    }

    m_btnSave = previewlook::button(QStringLiteral("btnSave"), QStringLiteral("ذخیره"), true);
    connect(m_btnSave, &QPushButton::clicked, this, [this] { clickSave(); });
    m_btnHelp = new QPushButton(QStringLiteral("راهنمای ماژول‌ها"));
    m_btnHelp->setObjectName(QStringLiteral("btnHelp"));
    m_btnHelp->setFlat(true);
    m_btnHelp->setCursor(Qt::PointingHandCursor);
    ViewStyle::setTextColor(m_btnHelp, QColor(0x2e, 0x7d, 0x32));
    connect(m_btnHelp, &QPushButton::clicked, this, [this] { clickHelp(); });
    column->addSpacing(12);
    column->addWidget(m_btnSave);
    column->addWidget(m_btnHelp);
    // The stretch keeps the rows packed at the top when the page is taller than its content.
    column->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_scroolV);
    // Fonts are set only once every widget of the page is in place, so the call reaches all of
    // them; the bold heading is made afterwards so this call does not undo it.
    AppSetting().setAllFonts(this, 12);
    // The heading in the app font, bold.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
}

// Exact, case-sensitive match against the table keys; the result is nullptr for an unknown key or
// before viewDidLoad has built the switches.
platform::Switch *VCTestActiveModules::switchFor(const QString &preference) const
{
    for (std::size_t i = 0; i < modules().size(); ++i) {
        if (preference == QLatin1String(modules()[i].preference))
            return m_switches[i];
    }
    return nullptr;
}

void VCTestActiveModules::clickSave()
{
    PrefSetting prefs;
    // A row whose switch is null is skipped, leaving its stored value as it was.
    for (std::size_t i = 0; i < modules().size(); ++i) {
        if (m_switches[i])
            prefs.WriteBoolKey(QString::fromLatin1(modules()[i].preference),
                               m_switches[i]->isChecked());
    }
    // Closes only after all the writes are made.
    dismissViewController();
}

void VCTestActiveModules::clickHelp()
{
    platform::SystemOpener::open(json::toText(
        platform::BuildSettings::current().value(QStringLiteral("MAKER_MODULES_HELP_URL"))));
}
