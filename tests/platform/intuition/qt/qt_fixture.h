// The editor's fixtures for the tests that are about the Qt backend itself,
// with the widget behind a control.
#pragma once

#include <QWidget>

#include "editor_fixture.h"
#include "platform/intuition/qt/widget_of.h"

template <class Fixture>
class WithWidgets : public Fixture {
protected:
    using Fixture::Fixture;

    QWidget* widget(GadgetId id) { return intuition::widget_of(gadget(id)); }
};

using QtEditorTest = WithWidgets<EditorTest>;
using QtEditorOn = WithWidgets<EditorOn>;
