// The editor's fixture for the tests that are about the Qt backend itself,
// with the widget behind a control.
#pragma once

#include <QWidget>

#include "editor_fixture.h"
#include "platform/intuition/qt/widget_of.h"

class QtEditorTest : public EditorTest {
protected:
    QWidget* widget(GadgetId id) { return intuition::widget_of(gadget(id)); }
};
