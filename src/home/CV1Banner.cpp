/*
 * A one-tile banner on top of CVBanner. Its tile is made directly with makeTile and tapped through
 * click_b1, and setData treats the main-page block itself as the single entry, with the action
 * code under "action". doAction passes the caption's current text as the title.
 */
#include "CV1Banner.h"

#include <core/AppSetting.h>
#include <core/Json.h>

#include <platform/Log.h>
#include <platform/ViewController.h>
#include <platform/Window.h>

#include <QLabel>
#include <QVBoxLayout>

CV1Banner::CV1Banner(QWidget *parent)
    : CVBanner(parent)
{
    // The size follows the screen width; for example, a width of 360 gives a 360 by 120 banner.
    platform::Screen::whenSized(this, [this] {
        const int width = platform::Screen::width();
        setFixedSize(width, width / 3);
    });
    m_tiles.append(makeTile(1, [this] { click_b1(); }));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tiles.first().container);
    AppSetting().setAllFonts(lbl1(), 12);
}

bool CV1Banner::setData(const QJsonObject &block)
{
    const QJsonValue value = block.value(QStringLiteral("value"));
    // A text, a number, null or a missing value passes; objects, arrays and booleans are rejected
    // before anything is shown or stored.
    if (value.isObject() || value.isArray() || value.isBool()) {
        platform::Log::write(
            QStringLiteral("Banner*1 skipped: \"value\" is neither a text nor a number"));
        return false;
    }
    m_dicData = block;
    m_entries = {block};
    // The caption gets two leading spaces, but showEntry checks the plain "title" and hides the
    // caption when that is empty.
    showEntry(m_tiles.first(), block,
              QStringLiteral("  %1").arg(textOf(block, QStringLiteral("title"))));
    return true;
}

void CV1Banner::click_b1()
{
    platform::Log::write(QStringLiteral("Banner clicked!!"));
    // The code comes from "action" rather than the "type" that CVBanner::clickTile reads.
    doAction(json::integer(m_dicData, QStringLiteral("action")),
             m_dicData.value(QStringLiteral("value")));
}

void CV1Banner::doAction(int code, const QJsonValue &value)
{
    CVBanner::doAction(code, value, lbl1()->text());
}
