/*
 * Declares ReadLow, a call without arguments that yields an int.
 */
#pragma once
int ReadLow();
