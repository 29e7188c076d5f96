/*
 * Supplies the record tests with filled symbols, so that one loop can cover many classes.
 * symbolSamples pairs a class name with two factories, one for a default symbol and one for a
 * filled symbol. filledSymbol sets the values that the classes share and then runs the class's own
 * fill function. The round-trip tests write the filled symbol, read it into another and compare,
 * so values that differ from field to field expose a mix-up between reading and writing.
 */
#pragma once

// One symbol of every class with each field away from its default, for the record tests.

#include "tqdrawedit/desymboldataangle.h"
#include "tqdrawedit/desymboldatacircle.h"
#include "tqdrawedit/desymboldatacoincident.h"
#include "tqdrawedit/desymboldataconcentric.h"
#include "tqdrawedit/desymboldatadistance.h"
#include "tqdrawedit/desymboldataellipse.h"
#include "tqdrawedit/desymboldataequaldistance.h"
#include "tqdrawedit/desymboldataequalradius.h"
#include "tqdrawedit/desymboldataparallel.h"
#include "tqdrawedit/desymboldataperpendicular.h"
#include "tqdrawedit/desymboldataposition.h"
#include "tqdrawedit/desymboldataradius.h"
#include "tqdrawedit/desymboldatarectangle.h"
#include "tqdrawedit/desymboldatasquare.h"
#include "tqdrawedit/desymboldatatangent.h"
#include "tqdrawedit/desymboldatatotaledgelength.h"

#include <functional>
#include <memory>
#include <vector>

// Holds factories and not symbols, so a call to filled gives a fresh object and one test cannot
// disturb the next. className is not owned; the string literals passed below live long enough.
struct SymbolSample {
    const char* className;
    std::function<std::shared_ptr<DESymbolData>()> create;
    std::function<std::shared_ptr<DESymbolData>()> filled;
};

// Id 17, marking Selected | Undraggable, reserved 3, not valid, modified.
template <typename S>
std::shared_ptr<DESymbolData> filledSymbol(const std::function<void(S&)>& fill)
{
    // The id and the settings that follow are expected literally by
    // SymbolData.EveryClassReadsBackWhatItWrote and must change together with it.
    auto symbol = std::make_shared<S>(17);
    symbol->marking = DEEntityMarking::Selected | DEEntityMarking::Undraggable;
    symbol->reserved = 3;
    symbol->valid = false;
    symbol->modified = true;
    // Runs last, so a fill function could also replace one of the common values.
    fill(*symbol);
    return symbol;
}

// S has to be named by the caller, because it cannot be deduced from a lambda; once it is given,
// the lambda converts to std::function and its auto parameter becomes S.
template <typename S>
SymbolSample symbolSample(const char* className, std::function<void(S&)> fill)
{
    // fill is captured by copy, as the factory is called long after this function has returned.
    return {className, S::create, [fill] { return filledSymbol<S>(fill); }};
}

// Suits the classes that have basePos and displ. The four numbers differ, so swapped coordinates
// or swapped fields do not go unnoticed.
template <typename S>
void fillGlyph(S& s)
{
    s.basePos = {1.5, -2.5};
    s.displ = {12, -7};
}

inline std::vector<SymbolSample> symbolSamples()
{
    using vnvec::DVec2;
    using DESymbolDataUtil::CircleArc;
    // Both round-trip tests loop over this list, so a class gets its coverage there by having an
    // entry here. The name must be exactly what getClassID returns, since the tests compare the
    // two.
    return {
        symbolSample<DESymbolDataCoincident>("DESymbolDataCoincident", [](auto& s) {
            fillGlyph(s);
            s.ent = 4;
            s.ePar = 0.25;
            s.eDispl = -1;
            s.vDispl = {3, 4};
        }),
        symbolSample<DESymbolDataConcentric>("DESymbolDataConcentric", [](auto& s) {
            fillGlyph(s);
            // edg and vtx are unequal, so reading them in the wrong order changes the record
            // written afterwards.
            s.edg = 2;
            s.vtx = 7;
            s.ePar = 0.75;
            s.eDispl = 2;
            s.vDispl = {-1, 5};
        }),
        symbolSample<DESymbolDataParallel>("DESymbolDataParallel", [](auto& s) {
            fillGlyph(s);
            s.edg = 9;
            s.ePar = 0.1;
            s.eDispl = 8;
        }),
        symbolSample<DESymbolDataPerpendicular>("DESymbolDataPerpendicular", [](auto& s) {
            fillGlyph(s);
            s.ent = 0;
            s.ePar = 0.6;
            s.eDispl = -3;
        }),
        symbolSample<DESymbolDataPosition>("DESymbolDataPosition", [](auto& s) {
            fillGlyph(s);
            s.vDispl = {6, -6};
        }),
        symbolSample<DESymbolDataTangent>("DESymbolDataTangent", [](auto& s) {
            fillGlyph(s);
            s.ent = 2;
            s.ePar = 0.9;
            s.eDispl = 4;
        }),
        symbolSample<DESymbolDataSquare>("DESymbolDataSquare", [](auto& s) {
            s.aDispl = 0.3;
            s.lPos = 0.7;
            s.interior = true;
            s.text = "a=4";
            s.pos = {1, 2};
            s.xAxis = {0, 1};
        }),
        symbolSample<DESymbolDataRectangle>("DESymbolDataRectangle", [](auto& s) {
            // Opposite to interior below, so the two pairs of flags cannot be exchanged without a
            // difference.
            s.visible = {true, false};
            s.aDispl = {0.1, 0.2};
            s.lPos = {0.3, 0.4};
            s.interior = {false, true};
            s.text = {"w", "h"};
            s.pos = {5, 6};
            s.axis = {DVec2(1, 0), DVec2(0, 2)};
        }),
        symbolSample<DESymbolDataCircle>("DESymbolDataCircle", [](auto& s) {
            s.lr = 1.25;
            s.aDispl = -0.5;
            s.text = "R3";
            // In member order, with false at the end where a default circle prints ccw:1.
            s.arc = {{1, 2}, 3, 0.5, 4.0, false};
        }),
        symbolSample<DESymbolDataEllipse>("DESymbolDataEllipse", [](auto& s) {
            s.visible = {false, true};
            s.text = {"a", "b"};
            s.pos = {-1, -2};
            s.axis = {DVec2(3, 0), DVec2(0, 1)};
        }),
        symbolSample<DESymbolDataDistance>("DESymbolDataDistance", [](auto& s) {
            s.aDispl = 0.7;
            s.lPos = 0.2;
            s.interior = false;
            s.text = "4.2";
            s.pos = {DVec2(1, 2), DVec2(3, 4)};
            s.dir = {0, 1};
        }),
        symbolSample<DESymbolDataEqualDistance>("DESymbolDataEqualDistance", [](auto& s) {
            s.aDispl = {0.1, -0.2};
            // The sides get different values in each pair, so a side read twice or in the wrong
            // place shows.
            s.lPos = {0.3, 0.9};
            s.interior = {true, false};
            s.label = "=";
            s.start = {DVec2(1, 1), DVec2(2, 2)};
            s.end = {DVec2(3, 1), DVec2(2, 5)};
        }),
        symbolSample<DESymbolDataTotalEdgeLength>("DESymbolDataTotalEdgeLength", [](auto& s) {
            s.aDispl = 2;
            s.lPos = 0.1;
            s.text = "12.5";
            s.pos = {1, 0};
            s.labelCrd = {3, 2};
        }),
        symbolSample<DESymbolDataAngle>("DESymbolDataAngle", [](auto& s) {
            s.aRad = 2.5;
            s.lPos = 0.4;
            s.interior = false;
            // Stored as typed: the symbol keeps the "[deg]" suffix in its record, and the sign
            // appears only in a text label part.
            s.text = "45[deg]";
            s.projectSecondEnd = true;
            s.isect = {1, 1};
            s.dir = {DVec2(1, 0), DVec2(0, 1)};
            s.useSegment = {true, false};
            // The segments agree with isect and dir: from (1, 1) the first runs along x, from (2,
            // 1) to (5, 1), and the second along y, from (1, 2) to (1, 6).
            s.segStart = {DVec2(2, 1), DVec2(1, 2)};
            s.segEnd = {DVec2(5, 1), DVec2(1, 6)};
        }),
        symbolSample<DESymbolDataRadius>("DESymbolDataRadius", [](auto& s) {
            s.lr = 0.8;
            s.aDispl = 0.1;
            s.text = "R2";
            s.arc = {{4, 4}, 2, 1, 2, false};
        }),
        symbolSample<DESymbolDataEqualRadius>("DESymbolDataEqualRadius", [](auto& s) {
            s.lr = {0.2, 0.3};
            s.aDispl = {-0.1, 0.4};
            s.label = "R=";
            // The arcs differ in every member, and the second starts at a negative angle and ends
            // at a positive one.
            s.posData = {CircleArc{{0, 0}, 1, 0, 3, true}, CircleArc{{5, 5}, 2, -1, 1, false}};
        }),
    };
}
