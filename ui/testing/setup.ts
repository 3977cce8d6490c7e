// Page tests wait on the real host, which opens a real database: give the
// on-screen waits the same room everywhere.
import { configure } from "@testing-library/react";

configure({ asyncUtilTimeout: 15_000 });
