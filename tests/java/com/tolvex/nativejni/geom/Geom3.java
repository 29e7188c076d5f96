package com.tolvex.nativejni.geom;

/** A native 3D geometry object behind a handle. */
public class Geom3 extends Geom {
    Geom3() {}
}
