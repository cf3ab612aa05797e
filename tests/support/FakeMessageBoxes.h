/*
 * Both overrides append to one list, so a test can check the order and kind of the boxes as well
 * as their texts.
 */
#pragma once

#include <QString>
#include <QWidget>

#include <vector>

#include "ui/MessageBoxes.h"

namespace quiremont {

// Answers every box at once and remembers it.
class FakeMessageBoxes : public MessageBoxes {
public:
    struct Box {
        QString kind;
        // Stored as a bare pointer, which does not keep the widget alive.
        QWidget* owner;
        QString caption;
        QString text;
    };
    std::vector<Box> shown;

    void Error(QWidget* owner, const QString& caption, const QString& text) override {
        shown.push_back({"error", owner, caption, text});
    }
    void Warning(QWidget* owner, const QString& caption, const QString& text) override {
        shown.push_back({"warning", owner, caption, text});
    }
};

}  // namespace quiremont
