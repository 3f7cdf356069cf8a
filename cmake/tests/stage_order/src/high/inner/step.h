#pragma once
int Step();
