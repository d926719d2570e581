#pragma once

// An SVG reader for the image loader of the tests, for build environments that
// ship Qt's SVG library without its image-format plug-in.
void ensureSvgImageFormat();
