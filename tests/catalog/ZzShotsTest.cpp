/*
 * Walks the catalog screens at a phone width and at a wider width, saving a grab of the window to
 * /tmp after each step. The steps are the product list, its other cell layout, the sort control, a
 * product page at three scroll positions, its properties, and the variation chooser. Each pass
 * ends by popping back to the root screen, so the second size starts from the same place.
 */
#include "CatalogScreenFixture.h"
#include <catalog/VCProductsByCat.h>
#include <catalog/VCShowProduct.h>
#include <catalog/VCSelectVar.h>
#include <catalog/CVVarPrd.h>
#include <catalog/CVShowPContent.h>
#include <core/DownPicker.h>
#include <core/ParseData.h>
#include <platform/Http.h>
#include <platform/Spinner.h>
#include <platform/LinearLayout.h>
#include <platform/DropDownPanel.h>
#include <QScrollArea>
#include <QScrollBar>
#include <QPushButton>
#include <QLineEdit>
using Shots = catalogtest::CatalogScreenTest;
using testsupport::waitUntil;
TEST_F(Shots, Take)
{
    // Each size runs the whole walk, and its width goes into every file name so the second pass
    // doesn't overwrite the first.
    for (QSize size : {QSize(375, 667), QSize(900, 700)}) {
    window->resize(size);
    const QString tag = QString::number(size.width());
    auto *list = open<VCProductsByCat>("VCProductsByCat", [](VCProductsByCat *l) { l->setProperty("slug", "accessories"); l->setProperty("str_title", "لوازم جانبی"); });
    // The wait only covers the list's data arriving; the fixed pump afterwards gives the screen
    // time to settle before the grab.
    waitUntil([&] { return list->arr().size() == 28; }); testsupport::pump(1500);
    window->grab().save("/tmp/shot-list-" + tag + ".png");
    tapBarItem(list->btnChangeCell()); testsupport::pump(1500);
    window->grab().save("/tmp/shot-list21-" + tag + ".png");
    tap(list->btnSort()); testsupport::pump(300);
    window->grab().save("/tmp/shot-sort-" + tag + ".png");
    std::optional<QString> text;
    // Fetches the product straight from the shop's products-by-id endpoint so the page opens with
    // a real record; the callback fills text, which the next wait polls.
    platform::Http::get(shop().baseUrl() + "?velmora_related&ids=%5B161%5D", [&](const platform::HttpResponse &r) { text = QString::fromUtf8(r.body); });
    waitUntil([&] { return text.has_value(); });
    // QList::value(0) yields the first parsed product, or a default-built one if parsing gave
    // none.
    ObjProduct p = ParseData().toProduct(*text).value(0);
    // The modules are set before the page is opened, so the page is built with them switched on.
    setModules({{"velmora_qr", true}, {"velmora_dokan", true}});
    auto *page = open<VCShowProduct>("VCShowProduct", [&](VCShowProduct *s) { s->setProperty("prd", QVariant::fromValue(p)); });
    waitUntil([&] { return page->related() != nullptr; }); testsupport::pump(2000);
    window->grab().save("/tmp/shot-page-" + tag + ".png");
    page->linearLayoutView()->scrollArea()->verticalScrollBar()->setValue(600); testsupport::pump(1500);
    window->grab().save("/tmp/shot-page2-" + tag + ".png");
    // A value past the range is clamped by the scroll bar, which brings the page to its end.
    page->linearLayoutView()->scrollArea()->verticalScrollBar()->setValue(100000); testsupport::pump(1500);
    window->grab().save("/tmp/shot-page3-" + tag + ".png");
    page->goProperties(); testsupport::pump(500);
    window->grab().save("/tmp/shot-props-" + tag + ".png");
    page->hideProperties();
    tap(page->btn_add()); testsupport::pump(500);
    // Takes whatever screen is on top after the add tap as the variation chooser.
    auto *chooser = qobject_cast<VCSelectVar *>(top());
    tap(chooser->rows()[0]->txtVariable()); testsupport::pump(300);
    window->grab().save("/tmp/shot-var-" + tag + ".png");
    tap(chooser->rows()[0]->VPicker()->doneButton());
    // Both rows' pickers are opened and closed with done before the second chooser grab.
    tap(chooser->rows()[1]->txtVariable()); tap(chooser->rows()[1]->VPicker()->doneButton()); testsupport::pump(300);
    window->grab().save("/tmp/shot-var2-" + tag + ".png");
    nav->popToRootViewController(); testsupport::pump(100);
    }
}
