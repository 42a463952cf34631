#pragma once

#include <QString>

// The page a shop text made to show HTML (a product description, a post, an order summary) is
// shown in: the app font by name and size, right to left on white, every element no wider than
// the page. One line feed ends each line of the page. Filled in one pass: a "%1" in the
// content stays as it is.
struct HtmlPage final
{
    int fontSize = 13;
    int margin = 20;                               // right and left of the body
    QString width = QStringLiteral("width:100%;"); // the body's width rule
    bool wrapAnywhere = false;                     // long words break at the edge
    QString maxWidth = QStringLiteral("99%");      // of every element
    QString tail;                                  // after the content, inside the body

    [[nodiscard]] QString page(const QString &fontName, const QString &content) const;
};
