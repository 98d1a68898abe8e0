// Named constants shared by the numerical modules: logicals, small reals, pi and its relatives,
// square roots, the sines and unit complex numbers of the angles the polyhedra need.
//
// Every constant is a literal: the double nearest the exact value, except s10, s40 and s70 (and
// every zNNN part built from them), which are one unit in the last place below it.  Nothing is
// computed at run time: sin(x*dtor) misses the nearest double for several of these angles.
//
// Angle set: every angle in [0, 360) degrees that is a whole multiple of 10, 90/7, 18 or 22.5
// degrees (88 angles).  A name number is the angle in whole degrees rounded to the nearest, halves
// to the even degree (22.5 -> 22, 67.5 -> 68).  sNN = sin(angle) for the 21 angles strictly between
// 0 and 90 degrees, msNN = -sNN; zNNN = cos(angle) + i*sin(angle), each part exactly 0 or +-1 where
// that is the exact value and otherwise the sNN or msNN whose sine equals its magnitude.
//
// Some names are a single letter (t, f): never `using namespace pietc` in a header.
#pragma once

#include <complex>

namespace pietc {

// Logicals.
inline constexpr bool t = true;
inline constexpr bool f = false;

// Small reals.
inline constexpr double zero = 0.0;
inline constexpr double one = 1.0;
inline constexpr double mone = -1.0;
inline constexpr double two = 2.0;
inline constexpr double mtwo = -2.0;
inline constexpr double three = 3.0;
inline constexpr double mthree = -3.0;
inline constexpr double four = 4.0;
inline constexpr double mfour = -4.0;
inline constexpr double five = 5.0;
inline constexpr double mfive = -5.0;
inline constexpr double half = 0.5;
inline constexpr double third = 0.33333333333333331;
inline constexpr double fourth = 0.25;
inline constexpr double fifth = 0.20000000000000001;

// Pi and its relatives, roots and numbers, angle units.
inline constexpr double pi = 3.1415926535897931;      // pi
inline constexpr double pi2 = 6.2831853071795862;     // 2*pi
inline constexpr double pih = 1.5707963267948966;     // pi/2
inline constexpr double rpi = 1.7724538509055161;     // sqrt(pi)
inline constexpr double r2 = 1.4142135623730951;      // sqrt(2)
inline constexpr double r3 = 1.7320508075688772;      // sqrt(3)
inline constexpr double r5 = 2.2360679774997898;      // sqrt(5)
inline constexpr double rh = 0.70710678118654757;     // sqrt(1/2)
inline constexpr double phi = 1.6180339887498949;     // (1 + sqrt(5))/2, the golden ratio
inline constexpr double euler = 0.57721566490153287;  // Euler's constant
inline constexpr double dtor = 0.017453292519943295;  // pi/180
inline constexpr double rtod = 57.295779513082323;    // 180/pi

// Complex units.
inline constexpr std::complex<double> c0{0.0, 0.0};
inline constexpr std::complex<double> c1{1.0, 0.0};
inline constexpr std::complex<double> mc1{-1.0, 0.0};
inline constexpr std::complex<double> ci{0.0, 1.0};
inline constexpr std::complex<double> mci{0.0, -1.0};
inline constexpr std::complex<double> cipi{0.0, pi};  // i*pi

// Sines of the angles strictly between 0 and 90 degrees.
inline constexpr double s10 = 0.17364817766693033;  // sin(10 deg)  (one ulp below the nearest double)
inline constexpr double s13 = 0.22252093395631439;  // sin(90/7 deg)
inline constexpr double s18 = 0.30901699437494745;  // sin(18 deg)
inline constexpr double s20 = 0.34202014332566871;  // sin(20 deg)
inline constexpr double s22 = 0.38268343236508978;  // sin(45/2 deg)
inline constexpr double s26 = 0.43388373911755812;  // sin(180/7 deg)
inline constexpr double s30 = 0.5;                  // sin(30 deg)
inline constexpr double s36 = 0.58778525229247314;  // sin(36 deg)
inline constexpr double s39 = 0.62348980185873348;  // sin(270/7 deg)
inline constexpr double s40 = 0.64278760968653925;  // sin(40 deg)  (one ulp below the nearest double)
inline constexpr double s45 = 0.70710678118654757;  // sin(45 deg)
inline constexpr double s50 = 0.76604444311897801;  // sin(50 deg)
inline constexpr double s51 = 0.7818314824680298;   // sin(360/7 deg)
inline constexpr double s54 = 0.80901699437494745;  // sin(54 deg)
inline constexpr double s60 = 0.8660254037844386;   // sin(60 deg)
inline constexpr double s64 = 0.90096886790241915;  // sin(450/7 deg)
inline constexpr double s68 = 0.92387953251128674;  // sin(135/2 deg)
inline constexpr double s70 = 0.93969262078590832;  // sin(70 deg)  (one ulp below the nearest double)
inline constexpr double s72 = 0.95105651629515353;  // sin(72 deg)
inline constexpr double s77 = 0.97492791218182362;  // sin(540/7 deg)
inline constexpr double s80 = 0.98480775301220802;  // sin(80 deg)

// Negated sines.
inline constexpr double ms10 = -s10;
inline constexpr double ms13 = -s13;
inline constexpr double ms18 = -s18;
inline constexpr double ms20 = -s20;
inline constexpr double ms22 = -s22;
inline constexpr double ms26 = -s26;
inline constexpr double ms30 = -s30;
inline constexpr double ms36 = -s36;
inline constexpr double ms39 = -s39;
inline constexpr double ms40 = -s40;
inline constexpr double ms45 = -s45;
inline constexpr double ms50 = -s50;
inline constexpr double ms51 = -s51;
inline constexpr double ms54 = -s54;
inline constexpr double ms60 = -s60;
inline constexpr double ms64 = -s64;
inline constexpr double ms68 = -s68;
inline constexpr double ms70 = -s70;
inline constexpr double ms72 = -s72;
inline constexpr double ms77 = -s77;
inline constexpr double ms80 = -s80;

// Unit complex numbers cos(angle) + i*sin(angle), by angle.
inline constexpr std::complex<double> z000{1.0, 0.0};    // 0 deg
inline constexpr std::complex<double> z010{s80, s10};    // 10 deg
inline constexpr std::complex<double> z013{s77, s13};    // 90/7 deg
inline constexpr std::complex<double> z018{s72, s18};    // 18 deg
inline constexpr std::complex<double> z020{s70, s20};    // 20 deg
inline constexpr std::complex<double> z022{s68, s22};    // 45/2 deg
inline constexpr std::complex<double> z026{s64, s26};    // 180/7 deg
inline constexpr std::complex<double> z030{s60, s30};    // 30 deg
inline constexpr std::complex<double> z036{s54, s36};    // 36 deg
inline constexpr std::complex<double> z039{s51, s39};    // 270/7 deg
inline constexpr std::complex<double> z040{s50, s40};    // 40 deg
inline constexpr std::complex<double> z045{s45, s45};    // 45 deg
inline constexpr std::complex<double> z050{s40, s50};    // 50 deg
inline constexpr std::complex<double> z051{s39, s51};    // 360/7 deg
inline constexpr std::complex<double> z054{s36, s54};    // 54 deg
inline constexpr std::complex<double> z060{s30, s60};    // 60 deg
inline constexpr std::complex<double> z064{s26, s64};    // 450/7 deg
inline constexpr std::complex<double> z068{s22, s68};    // 135/2 deg
inline constexpr std::complex<double> z070{s20, s70};    // 70 deg
inline constexpr std::complex<double> z072{s18, s72};    // 72 deg
inline constexpr std::complex<double> z077{s13, s77};    // 540/7 deg
inline constexpr std::complex<double> z080{s10, s80};    // 80 deg
inline constexpr std::complex<double> z090{0.0, 1.0};    // 90 deg
inline constexpr std::complex<double> z100{ms10, s80};   // 100 deg
inline constexpr std::complex<double> z103{ms13, s77};   // 720/7 deg
inline constexpr std::complex<double> z108{ms18, s72};   // 108 deg
inline constexpr std::complex<double> z110{ms20, s70};   // 110 deg
inline constexpr std::complex<double> z112{ms22, s68};   // 225/2 deg
inline constexpr std::complex<double> z116{ms26, s64};   // 810/7 deg
inline constexpr std::complex<double> z120{ms30, s60};   // 120 deg
inline constexpr std::complex<double> z126{ms36, s54};   // 126 deg
inline constexpr std::complex<double> z129{ms39, s51};   // 900/7 deg
inline constexpr std::complex<double> z130{ms40, s50};   // 130 deg
inline constexpr std::complex<double> z135{ms45, s45};   // 135 deg
inline constexpr std::complex<double> z140{ms50, s40};   // 140 deg
inline constexpr std::complex<double> z141{ms51, s39};   // 990/7 deg
inline constexpr std::complex<double> z144{ms54, s36};   // 144 deg
inline constexpr std::complex<double> z150{ms60, s30};   // 150 deg
inline constexpr std::complex<double> z154{ms64, s26};   // 1080/7 deg
inline constexpr std::complex<double> z158{ms68, s22};   // 315/2 deg
inline constexpr std::complex<double> z160{ms70, s20};   // 160 deg
inline constexpr std::complex<double> z162{ms72, s18};   // 162 deg
inline constexpr std::complex<double> z167{ms77, s13};   // 1170/7 deg
inline constexpr std::complex<double> z170{ms80, s10};   // 170 deg
inline constexpr std::complex<double> z180{-1.0, 0.0};   // 180 deg
inline constexpr std::complex<double> z190{ms80, ms10};  // 190 deg
inline constexpr std::complex<double> z193{ms77, ms13};  // 1350/7 deg
inline constexpr std::complex<double> z198{ms72, ms18};  // 198 deg
inline constexpr std::complex<double> z200{ms70, ms20};  // 200 deg
inline constexpr std::complex<double> z202{ms68, ms22};  // 405/2 deg
inline constexpr std::complex<double> z206{ms64, ms26};  // 1440/7 deg
inline constexpr std::complex<double> z210{ms60, ms30};  // 210 deg
inline constexpr std::complex<double> z216{ms54, ms36};  // 216 deg
inline constexpr std::complex<double> z219{ms51, ms39};  // 1530/7 deg
inline constexpr std::complex<double> z220{ms50, ms40};  // 220 deg
inline constexpr std::complex<double> z225{ms45, ms45};  // 225 deg
inline constexpr std::complex<double> z230{ms40, ms50};  // 230 deg
inline constexpr std::complex<double> z231{ms39, ms51};  // 1620/7 deg
inline constexpr std::complex<double> z234{ms36, ms54};  // 234 deg
inline constexpr std::complex<double> z240{ms30, ms60};  // 240 deg
inline constexpr std::complex<double> z244{ms26, ms64};  // 1710/7 deg
inline constexpr std::complex<double> z248{ms22, ms68};  // 495/2 deg
inline constexpr std::complex<double> z250{ms20, ms70};  // 250 deg
inline constexpr std::complex<double> z252{ms18, ms72};  // 252 deg
inline constexpr std::complex<double> z257{ms13, ms77};  // 1800/7 deg
inline constexpr std::complex<double> z260{ms10, ms80};  // 260 deg
inline constexpr std::complex<double> z270{0.0, -1.0};   // 270 deg
inline constexpr std::complex<double> z280{s10, ms80};   // 280 deg
inline constexpr std::complex<double> z283{s13, ms77};   // 1980/7 deg
inline constexpr std::complex<double> z288{s18, ms72};   // 288 deg
inline constexpr std::complex<double> z290{s20, ms70};   // 290 deg
inline constexpr std::complex<double> z292{s22, ms68};   // 585/2 deg
inline constexpr std::complex<double> z296{s26, ms64};   // 2070/7 deg
inline constexpr std::complex<double> z300{s30, ms60};   // 300 deg
inline constexpr std::complex<double> z306{s36, ms54};   // 306 deg
inline constexpr std::complex<double> z309{s39, ms51};   // 2160/7 deg
inline constexpr std::complex<double> z310{s40, ms50};   // 310 deg
inline constexpr std::complex<double> z315{s45, ms45};   // 315 deg
inline constexpr std::complex<double> z320{s50, ms40};   // 320 deg
inline constexpr std::complex<double> z321{s51, ms39};   // 2250/7 deg
inline constexpr std::complex<double> z324{s54, ms36};   // 324 deg
inline constexpr std::complex<double> z330{s60, ms30};   // 330 deg
inline constexpr std::complex<double> z334{s64, ms26};   // 2340/7 deg
inline constexpr std::complex<double> z338{s68, ms22};   // 675/2 deg
inline constexpr std::complex<double> z340{s70, ms20};   // 340 deg
inline constexpr std::complex<double> z342{s72, ms18};   // 342 deg
inline constexpr std::complex<double> z347{s77, ms13};   // 2430/7 deg
inline constexpr std::complex<double> z350{s80, ms10};   // 350 deg

}  // namespace pietc
