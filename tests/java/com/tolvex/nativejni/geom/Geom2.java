package com.tolvex.nativejni.geom;

/** A native 2D geometry object behind a handle. */
public class Geom2 extends Geom {
    Geom2() {}
}
